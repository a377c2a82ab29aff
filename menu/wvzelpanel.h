#pragma once

#include "components/stack.h"
#include "db/reader.h"
#include "framework/panel.h"
#include "menu/menuframe.h"
#include "menu/statementcounter.h"
#include "services/menukeys.h"
#include "services/menuprograms.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class ListBox;
class QLabel;
class QLineEdit;
class treeview;
class zeltimer;


// The delayed-key timer of the main menu: made by `Start`, released by `Exit`.
extern std::unique_ptr<zeltimer> vzeltimer;

// The main menu: the user's menu as a tree of sub-menus, the runnable options of the node last
// clicked (or the user's favourites) in the option list, and the running of an option by name.
class WVzelPanel : public Panel
{
    Q_OBJECT
public:
    static PanelSpec panelSpec();

    explicit WVzelPanel(PanelContext &context, QWidget *parent = nullptr);
    ~WVzelPanel() override;

    treeview *tree() const { return m_tree; }
    ListBox *lista() const { return m_lista; }
    QLabel *titleLabel() const { return m_frame.title(); }
    QLineEdit *empresaField() const { return m_frame.empresa(); }
    QLineEdit *usuarioField() const { return m_frame.usuario(); }
    QLineEdit *puestoField() const { return m_frame.puesto(); }
    QLineEdit *sucursalField() const { return m_frame.sucursal(); }
    QLineEdit *pathField() const { return m_frame.path(); }

    // How often each of the screen's statements has been run (by statement id), for checks.
    int statementRuns(const QString &statementId) const { return m_statements.runs(statementId); }
    int statementRuns() const { return m_statements.runs(); }
    void resetStatementRuns() { m_statements.reset(); }

    // Screen variables (named as the menu's developers know them).
    int UCod = 0;
    QString UsuaNom;
    QString Puesto;
    int SCod = 0;
    QString Sucu;
    QString Tit;
    QString Path;
    QString Pgmnam = QStringLiteral("Wvzel");
    QString Versio;
    QString MyMsg;
    QString MPrg;
    QString Texto;

    stack Pila;
    int Raiz = 0;
    int Nodo = 0;
    int Dest = 0;
    int Hijo = 0;
    int Hijos = 0;
    QString Extra;
    QChar TipoNodo;
    int MCod = 0;
    int MOpt = 0;
    int MHijo = 0;
    QChar Cargad;
    QString MHlp;
    QString Ana;
    QChar Tipo;
    FavoritosArray FavArr;
    QString Imagen;
    QString Lista;

    // Attribute variables of the reads.
    int UsuaCod = 0;
    int MenuCod = 0;
    int MenuOpt = 0;
    QString MenuOptPrg;
    QString MenuOptHlp;
    QString MenuOptIco;
    QString MenuOptNom;

private:
    void buildWindow();
    void registerEvents();

    // Events
    void Start();
    void Refresh();
    void NodeClick();
    void Open();
    void DisplayMsg();
    void DelayedRun();
    void ListRightClick();
    void PanelIdOnOff();
    void ModificarMenu();
    void Todos();
    void DobleClick();
    void About();
    void ID_FAVORITOS();
    void ID_ADDFAV();
    void Exit();

    // Sub-events
    void Cargar_Padres();
    void CargarDelStack();
    void Clave();
    void Cargar_Analisis();
    void Cargar_Favoritos();

    // Adds under `padre` the sub-menu node of the current row; returns its number.
    int addSubMenuNode(int padre);
    void readLevelRow(const db::Row &row);
    // Runs a statement through the layer's reading pattern and counts it.
    bool readStatement(const db::StatementDef &def, db::StatementHandle &handle, const QVariantList &params,
                       const std::function<void(const db::Row &)> &perRow);
    void runPermissions();
    // MCod and MOpt from the key of the option list's selected item.
    menukeys::ItemKey takeSelectedItem();
    // Asks, then adds the option MCod/MOpt to the user's favourites.
    void offerFavourite();
    void lostBranch();

    treeview *m_tree = nullptr;
    ListBox *m_lista = nullptr;
    MenuFrame m_frame;

    db::StatementHandle m_hTopLevel;
    db::StatementHandle m_hLevel;
    db::StatementHandle m_hOptions;
    db::StatementHandle m_hHelp;
    StatementCounter m_statements;
};
