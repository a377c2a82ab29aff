#pragma once

#include "components/stack.h"
#include "db/reader.h"
#include "framework/panel.h"
#include "menutree/menusearchindex.h"
#include "menutree/menutreeframe.h"
#include "menutree/statementcounter.h"
#include "services/menukeys.h"

#include <QChar>
#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>

class QHBoxLayout;
class QLabel;
class QKeyEvent;
class QLineEdit;
class MenuSearch;
class treeview;

// Where a screen's read of a menu level has each column (positions from 1; usuaCod 0 when the
// read has none).
struct MenuLevelColumns
{
    int usuaCod = 0;
    int menuCod = 0;
    int menuOptPrg = 0;
    int menuOptHlp = 0;
    int menuOptIco = 0;
    int menuOptNom = 0;
    int menuOpt = 0;
};

// What the main menu and the permissions screen do alike: the header and footer, the menu tree
// read level by level through the stack `Pila` (always one level ahead of what the user sees),
// the node key's fields, and the commands that work the same on both (menu maintenance, the
// favourites and about windows, the panel-id field).
//
// A screen supplies its reads of one menu level, which options are nodes below the first level,
// its lists and what fills them, and registers its own events.
class MenuTreePanel : public Panel
{
    Q_OBJECT
public:
    // The panel constants both menu screens share; each screen adds what tells it apart.
    static PanelSpec menuTreeSpec(const QString &programName, int helpTopic, PanelSpec::Border border);

    MenuTreePanel(PanelContext &context, PanelSpec spec, QString startCaption, QWidget *parent = nullptr);
    ~MenuTreePanel() override;

    treeview *tree() const { return m_tree; }
    QLabel *titleLabel() const { return m_frame.title(); }
    QLineEdit *companyField() const { return m_frame.company(); }
    QLineEdit *userField() const { return m_frame.user(); }
    QLineEdit *workstationField() const { return m_frame.workstation(); }
    QLineEdit *branchField() const { return m_frame.branch(); }
    QLineEdit *pathField() const { return m_frame.path(); }
    MenuSearch *search() const { return m_search; }

    // How often each statement has been run (by statement id), for checks.
    int statementRuns(const QString &statementId) const { return m_statements.runs(statementId); }
    int statementRuns() const { return m_statements.runs(); }
    void resetStatementRuns() { m_statements.reset(); }

    // Screen variables, named as the menu's developers know them.
    int UCod = 0;
    QString UsuaNom; // the user at the keyboard
    QString Puesto;
    int SCod = 0;
    QString Sucu;
    QString Tit;
    QString Path;
    QString Pgmnam;
    QString Versio;

    stack Pila;
    int Raiz = 0;
    int Nodo = 0;
    int Dest = 0;
    int Hijo = 0;
    int Hijos = 0;
    QString Extra;
    // Fields of Extra, set by Clave.
    QChar NodeType;
    int MCod = 0;
    int MOpt = 0;
    int MHijo = 0;
    QChar Cargad;
    QString MHlp;
    // False when the key's menu code or option number did not fit its places.
    bool NumbersFit = true;

    QString Ana;
    QString Imagen;
    QString MPrg;

    // Attribute variables of the reads.
    int UsuaCod = 0;
    int MenuCod = 0;
    int MenuOpt = 0;
    QString MenuOptPrg;
    QString MenuOptHlp;
    QString MenuOptIco;
    QString MenuOptNom;

protected:
    // The tree's width and height.
    static constexpr int TreeSide = 400;

    // One of the screen's reads of a menu level, with its parameters.
    struct LevelRead
    {
        const db::StatementDef &def;
        QVariantList params;
        MenuLevelColumns columns;
    };

    // ---- what the screen supplies
    // Start goes on with the session puspusu gave (the main menu refuses a workstation without a
    // branch; it closes the window itself).
    virtual bool sessionAccepted() { return true; }
    // Start's set-up of the body: the tree's room in the layout and the screen's lists.
    virtual void prepareBody() = 0;
    // Start's last step before the version is read.
    virtual void finishStart() {}
    // Cargar_Padres, right after the root: nodes the root holds before the menu's sub-menus.
    virtual void addRootChildren() {}
    // The sub-menus of menu 1, and the options of menu MHijo.
    virtual LevelRead topLevelRead() const = 0;
    virtual LevelRead levelRead() const = 0;
    // Whether options of that kind become nodes below the first level.
    virtual bool nodeBelowTop(menukeys::OptionKind kind) const = 0;
    // NodeClick's last step: the lists for the node just parsed.
    virtual void listNode();
    // The favourites window has closed: what the screen shows may have changed.
    virtual void favouritesWindowClosed() {}
    // Which options the menu search finds.
    virtual MenuSearchIndex::Scope searchScope() const { return MenuSearchIndex::Scope::HeldAndReachable; }

    // ---- events the screen may extend
    virtual void Cargar_Analisis() = 0;
    virtual void ID_ADDFAV() = 0;
    virtual void PanelIdOnOff();
    virtual void Enter() {}
    virtual void Exit();

    bool eventFilter(QObject *watched, QEvent *event) override;

    // ---- for the screen
    // Where the screen's lists go, right of the tree.
    QHBoxLayout *bodyLayout() const { return m_bodyLayout; }
    // Once the lists are in: the footer, and the help topic on every control.
    void finishWindow(std::initializer_list<QWidget *> lists);
    bool readStatement(const db::StatementDef &def, db::StatementHandle &handle, const QVariantList &params,
                       const std::function<void(const db::Row &)> &perRow);
    // Asks "Agregar a Favoritos?" and on Yes makes the option one of that user's favourites; whether
    // the user said Yes.
    bool offerFavourite(int &menuCod, int &menuOpt, int &usuaCod);

private:
    void registerEvents();

    void Start();
    void Refresh();
    void NodeClick();
    void Open();
    void ModificarMenu();
    void ID_FAVORITOS();
    void About();
    void Buscar();

    void Cargar_Padres();
    void CargarDelStack();
    void Clave();

    // Nodo = `node`, Extra = its key, parsed.
    void takeNode(int node);
    // The nodes for the options of one read under `parent`; those of the first level wait on Pila.
    void addLevel(const LevelRead &read, db::StatementHandle &handle, int parent, bool topLevel);
    void readLevelRow(const db::Row &row, const MenuLevelColumns &columns);
    int addOptionNode(int parent, menukeys::OptionKind kind);

    // The search over the menu as it is in the database now, started with `text` typed in.
    void startSearch(const QString &text);
    // Opens the levels down to the hit as the user would, and selects the deepest node there is.
    void openSearchHit(int position);
    // The child of `parent` that stands for that option, 0 when none does.
    int childForOption(int parent, const MenuSearchIndex::OptionId &option);

    const QString m_startCaption;
    treeview *m_tree = nullptr;
    QHBoxLayout *m_bodyLayout = nullptr;
    MenuTreeFrame m_frame;

    db::StatementHandle m_hTopLevel;
    db::StatementHandle m_hLevel;
    db::StatementHandle m_hSearchOptions;
    db::StatementHandle m_hSearchRights;
    MenuSearch *m_search = nullptr;
    QString m_typedSearch; // what the user typed into the tree to start the search
    StatementCounter m_statements;
};
