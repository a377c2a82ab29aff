#pragma once

#include "components/array.h"
#include "db/reader.h"
#include "dossier/dossiercommands.h"
#include "framework/panel.h"
#include "report/tableexport.h"
#include "services/dossiernodefields.h"

#include <QString>

class QLineEdit;
class QPushButton;
class treeview;

// The dossier and voucher explorer: a dossier or one voucher as a lazily loaded tree of what is
// linked to it, and the viewer that fits the selected node.
class WExpCarpPanel : public Panel
{
    Q_OBJECT
public:
    static PanelSpec panelSpec();

    WExpCarpPanel(PanelContext &context, const QString &SisCod, const QString &StkMTi, double StkMNr, double StkMCu,
                  const QString &CarpTip, double CarpNro, QWidget *parent = nullptr);
    ~WExpCarpPanel() override;

    treeview *tree() const { return m_tree; }
    QLineEdit *companyField() const { return m_company; }
    QPushButton *closeButton() const { return m_close; }
    QPushButton *renewButton() const { return m_renew; }
    QPushButton *helpButton() const { return m_help; }

    // Runs one of the screen's own commands as the menu bar would.
    void runCommand(DossierCommand command);

    // Entry parameters (written back to the caller when the window is unloaded).
    QString SisCod;
    QString StkMTi;
    double StkMNr = 0;
    double StkMCu = 0;
    QString CarpTip;
    double CarpNro = 0;

    // Inclusion flags handed to the tree-building procedures, which may change them.
    QString IncDas;
    QString IncLin;
    QString IncEnt;
    QString IncVen;

    // The last tree row table and its count.
    array Arbol;
    int rowCount = 0;

    // Attribute variables of the two statements.
    QString Tit;
    QString CarpTipo;
    QString CarpTipoDe;
    double DocuNro = 0;
    QString DocuTip;
    double Nro_deudor = 0;

    // The documents procedure's three arguments.
    QString docType;
    QString docNumber;
    double docDebtor = 0;

    // Sub-events.
    void Visual();
    void CargarPanelI();
    void CargarNodosI();
    int CrearNodoI(int parent, const QString &clave, const QString &text, const QString &icon, const QString &extra,
                   bool bold);
    void NodoDummy(int node);

    // The node above `node` whose document is the same, the highest one; 0 when there is none.
    int firstOccurrence(int node);
    // Selects the first place the selected node's document is shown.
    void goToFirstOccurrence();
    // The nodes loaded so far, each at its depth (placeholders left out).
    TableExport treeExport();

private:
    void Start();
    void Refresh();
    // Shows the company name from its start, the whole name in view.
    void fitCompany();
    void openNode();
    void expandAll();
    void runViewerCommand(DossierCommand command);
    void runViewer(DossierProgram program);
    void salesDocuments();
    void callDocuments();
    void exportTree(bool pdf);

    treeview *m_tree = nullptr;
    QLineEdit *m_company = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_renew = nullptr;
    QPushButton *m_help = nullptr;

    // Where rows with parent row 0 hang (0: top level) and whether the load is a full one.
    int m_anchor = 0;
    bool m_fullLoad = false;
    // The node `*` was pressed on.
    int m_expandFrom = 0;

    // The selected (or opened) node's fields, as Clave left them.
    NodeFields m_fields;

    db::StatementHandle m_dossierTypeRead;
    db::StatementHandle m_documentRead;
};
