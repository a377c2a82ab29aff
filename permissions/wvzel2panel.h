#pragma once

#include "components/stack.h"
#include "db/reader.h"
#include "framework/panel.h"
#include "menu/menuframe.h"
#include "menu/statementcounter.h"
#include "permissions/userkey.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>

class ListBox;
class QLabel;
class QLineEdit;
class treeview;

// The menu and permissions administration screen: every option of the menu as a tree and, for the
// option selected, the users who hold the right ("Permitido") and the active users who do not
// ("Denegado"). The supervisor grants and withdraws rights by double click.
class WVzel2Panel : public Panel
{
    Q_OBJECT
public:
    static PanelSpec panelSpec();

    explicit WVzel2Panel(PanelContext &context, QWidget *parent = nullptr);
    ~WVzel2Panel() override;

    treeview *tree() const { return m_tree; }
    ListBox *permitido() const { return m_permitido; }
    ListBox *denegado() const { return m_denegado; }
    QLabel *titleLabel() const { return m_frame.title(); }
    QLineEdit *empresaField() const { return m_frame.empresa(); }
    QLineEdit *usuarioField() const { return m_frame.usuario(); }
    QLineEdit *puestoField() const { return m_frame.puesto(); }
    QLineEdit *sucursalField() const { return m_frame.sucursal(); }
    QLineEdit *pathField() const { return m_frame.path(); }

    // How often each statement has been run (by statement id), for checks.
    int statementRuns(const QString &statementId) const { return m_statements.runs(statementId); }
    int statementRuns() const { return m_statements.runs(); }
    void resetStatementRuns() { m_statements.reset(); }

    // Screen variables.
    int UCod = 0;
    QString UsuaNom; // the user at the keyboard (header), not the USUARI column the lists show
    QString Puesto;
    int SCod = 0;
    QString Sucu;
    QString Tit;
    QString Path;
    QString Pgmnam = QStringLiteral("Wvzel2");
    QString Versio;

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
    QString Imagen;
    // 1 at [code - 1] for each user listed under "Permitido" for the option shown.
    std::array<int, userkey::MaxUserCode> Usut{};
    QString Ana;
    int MUsu = 0;
    QString MPrg;
    QChar Letra;

    // Attribute variables of the reads.
    int MenuCod = 0;
    int MenuOpt = 0;
    QString MenuOptPrg;
    QString MenuOptHlp;
    QString MenuOptIco;
    QString MenuOptNom;
    int UsuaCod = 0;
    QString ListaNom; // USUARI.UsuaNom of the row being listed
    QDate UsuaFecBaj;
    int MenuTag = 0;

private:
    void buildWindow();
    void registerEvents();

    // Events
    void Start();
    void Refresh();
    void NodeClick();
    void Open();
    void Grant();
    void Withdraw();
    void AddUserFavourite();
    void PanelIdOnOff();
    void ModificarMenu();
    void ID_FAVORITOS();
    void ID_ADDFAV();
    void About();
    void Enter() {}
    void Exit();

    // Sub-events
    void Cargar_Padres();
    void CargarDelStack();
    void Clave();
    void Cargar_Analisis();

    void readLevelRow(const db::Row &row);
    // MCod, MOpt and MUsu from the key of the list's selected item; false when that names no user
    // and option to act on (nothing selected, the root's option 0, a code that no key can carry).
    bool takeSelectedUser(ListBox *list);
    bool readStatement(const db::StatementDef &def, db::StatementHandle &handle, const QVariantList &params,
                       const std::function<void(const db::Row &)> &perRow);

    treeview *m_tree = nullptr;
    ListBox *m_permitido = nullptr;
    ListBox *m_denegado = nullptr;
    MenuFrame m_frame;

    db::StatementHandle m_hTopLevel;
    db::StatementHandle m_hLevel;
    db::StatementHandle m_hHolders;
    db::StatementHandle m_hUsers;
    db::StatementHandle m_hOption;
    db::StatementHandle m_hSubOptions;
    StatementCounter m_statements;
};
