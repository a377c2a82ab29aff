#pragma once

#include "components/array.h"
#include "db/reader.h"
#include "framework/panel.h"

#include <QDate>
#include <QString>

#include <functional>

class FormulaPrograms;
class ListBox;
class LongWork;
class QLineEdit;
class treeview;

// The formula explorer "Explorador de Fórmulas": a product's formula tree in force at a date and,
// for the formula selected, its process data, raw materials and labour hours. The variables are
// named as the screen's users know them; tests drive the events directly.
class WExpProcPanel : public Panel
{
    Q_OBJECT
public:
    // `prod` and `fecha` are copied in; the entry point writes `Prod` and `Fecha` back on unloading.
    WExpProcPanel(PanelContext &context, double prod, const QDate &fecha, QWidget *parent = nullptr);
    ~WExpProcPanel() override;

    static PanelSpec panelSpec();

    // ---- the screen's variables
    double Prod = 0;
    QDate Fecha;
    double RProd = 0;
    QDate RFech;
    double PProd = 0;
    QDate PFech;
    QString E;
    QString Info;
    array Arbol;
    int Tope = 0;
    int ParBo = 0;
    int Nodo = 0;
    QString Extra;
    QString C;
    QString Tit;
    QString Pgmname;
    QString Lista;
    QString Horas;
    QString Vale;
    int found = 0;

    // ---- attribute variables, one per database attribute read
    QDate PrPrInicio;
    QString PrPrTipo = QString(4, QLatin1Char(' '));
    double PrPrProd = 0;
    long PrPrPrev = 0;
    int PrPrDias = 0;
    int PrPrHoras = 0;
    int PrPrMinuto = 0;
    QString PrPrObs = QString(40, QLatin1Char(' '));
    double PrPrMatP = 0;
    QString PrPrMPNom = QString(40, QLatin1Char(' '));
    double PrPrMPRef = 0;
    double PrPrMPCant = 0;
    QString PrPrMPCrit = QString(4, QLatin1Char(' '));
    double PrPrMPReca = 0;
    QString ActiDes = QString(30, QLatin1Char(' '));
    int ActiCod = 0;
    double PrPrHabRef = 0;
    double PrPrHabCan = 0;
    double PrPrHabPct = 0;
    int Cod_famili = 0;
    int SFamCod = 0;
    QString PdxActua = QStringLiteral(" ");
    double Cod_prod = 0;

    // ---- controls
    QLineEdit *titField() const { return m_tit; }
    treeview *tree() const { return m_tree; }
    ListBox *materialsList() const { return m_lista; }
    ListBox *hoursList() const { return m_horas; }

private:
    // events
    void Start();
    void PrepararVisual();
    void Refresh();
    void nodeclick();
    void Exit();
    void CargarArbol();
    void CargarNodos();
    void CargarNodo();
    void Clave();
    void CargarProceso();
    void CargarMaterias();
    void CargarHoras();
    void ID_AGREGAR();
    void RecargarNodo();
    void exitCommand();
    void whereUsed();

    // Nodo, Extra and, through Clave, C, PProd and PFech from the tree's selection.
    void takeSelectedNode();
    // The formula programs; reports and answers false when the application has none.
    bool havePrograms();
    // A command on the selected node's formula: refused unless it is one; `program` gets copies of
    // its product and date, which it may change. False when nothing was run.
    bool runOnSelectedProcess(const std::function<void(FormulaPrograms &, double &, QDate &)> &program);
    // After an edit of the formula at `Nodo`: its key carries the start date that came back in PFech.
    void keepNodeOnFormula();
    void callParbolproceso(double &product, QDate &date, const QString &root);

    QLineEdit *m_tit = nullptr;
    treeview *m_tree = nullptr;
    ListBox *m_lista = nullptr;
    ListBox *m_horas = nullptr;

    // the progress of the full load, while CargarNodos runs under it
    LongWork *m_loading = nullptr;

    db::StatementHandle m_processRead;
    db::StatementHandle m_materialsRead;
    db::StatementHandle m_hoursRead;
    db::StatementHandle m_producibleRead;
};
