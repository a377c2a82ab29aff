#pragma once

#include "components/array.h"
#include "db/reader.h"
#include "dossier/dossiercommands.h"
#include "services/dossiernodefields.h"
#include "framework/panel.h"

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
    QLineEdit *empresaField() const { return m_empresa; }
    QPushButton *salirButton() const { return m_salir; }
    QPushButton *renovarButton() const { return m_renovar; }
    QPushButton *ayudaButton() const { return m_ayuda; }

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
    int Filas = 0;

    // Where rows with parent row 0 hang (0: top level) and whether the load is a full one.
    int Ancla = 0;
    bool CargaTotal = false;

    // The selected (or opened) node's fields, as Clave left them.
    NodeFields Campos;

    // Attribute variables of the two statements.
    QString Tit;
    QString CarpTipo;
    QString CarpTipoDe;
    double DocuNro = 0;
    QString DocuTip;
    double Nro_deudor = 0;

    // The documents procedure's three arguments.
    QString DocTipo;
    QString DocNumero;
    double DocDeudor = 0;

    // Sub-events.
    void Visual();
    void CargarPanelI();
    void CargarNodosI();
    int CrearNodoI(int padre, const QString &clave, const QString &texto, const QString &icono, const QString &extra,
                   bool bold);
    void NodoDummy(int nodo);

private:
    void Start();
    void Refresh();
    void abrirNodo();
    void runViewer(DossierProgram program);
    void documentosVenta();
    void callDocuments();

    treeview *m_tree = nullptr;
    QLineEdit *m_empresa = nullptr;
    QPushButton *m_salir = nullptr;
    QPushButton *m_renovar = nullptr;
    QPushButton *m_ayuda = nullptr;

    db::StatementHandle m_carpti;
    db::StatementHandle m_docume;
};
