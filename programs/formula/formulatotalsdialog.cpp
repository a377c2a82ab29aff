#include "programs/formula/formulatotalsdialog.h"

#include "programs/formula/formulaexplosion.h"
#include "db/command.h"
#include "services/formulaformats.h"
#include "framework/sessionsettings.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum HoursColumn { HoursActivity, HoursName, HoursQuantity, HoursIncrement };
const QString HoursSql = QStringLiteral(
    "SELECT T1.[ActiCod], T2.[ActiDes], T1.[PrPrHabCan], T1.[PrPrHabPct] FROM [ZHORAS] T1 "
    "LEFT JOIN [ACTIVI] T2 ON T2.[ActiCod] = T1.[ActiCod] WHERE T1.[PrPrProd] = ? "
    "AND T1.[PrPrTipo] = 'X' AND T1.[PrPrInicio] = ? ORDER BY T1.[ActiCod]");

enum PartColumn { PartProduct, PartName, PartQuantity, PartSurcharge };
const QString PartsSql = QStringLiteral(
    "SELECT T1.[PrPrMatP], T2.[Des_prod], T1.[PrPrMPCant], T1.[PrPrMPReca] FROM [PRMP] T1 "
    "LEFT JOIN [PRODUC] T2 ON T2.[Cod_prod] = T1.[PrPrMatP] WHERE T1.[PrPrProd] = ? "
    "AND T1.[PrPrTipo] = 'X' AND T1.[PrPrInicio] = ? ORDER BY T1.[PrPrMatP]");

QTableWidget *table(const QList<FormulaTotalsDialog::Total> &totals, const QStringList &headings, QWidget *parent)
{
    auto *t = new QTableWidget(int(totals.size()), 3, parent);
    t->setHorizontalHeaderLabels(headings);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    for (int i = 0; i < totals.size(); ++i) {
        t->setItem(i, 0, new QTableWidgetItem(QString::number(totals[i].code, 'f', 0)));
        t->setItem(i, 1, new QTableWidgetItem(totals[i].name));
        auto *quantity = new QTableWidgetItem(formulaformat::ninePlaces(totals[i].quantity));
        quantity->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setItem(i, 2, quantity);
    }
    return t;
}

} // namespace

FormulaTotalsDialog::FormulaTotalsDialog(db::Connection &connection, FormulaSource &source, double product,
                                         const QDate &start, const QString &, QWidget *parent)
    : QDialog(parent), m_db(connection), m_source(source), m_date(start)
{
    setWindowTitle(QStringLiteral("Totales de la fórmula"));
    setModal(true);
    walk(product, start, 1.0, {product});

    bool known = false;
    const QString name = source.productName(product, &known).trimmed();
    auto *title = new QLabel(QStringLiteral("Para producir una unidad de %1 - %2 (fórmula del %3):")
                                 .arg(QString::number(product, 'f', 0), name, SessionSettings::formatDate(start)),
                             this);
    m_materialsTable = table(
        m_materials, {QStringLiteral("Materia prima"), QStringLiteral("Descripción"), QStringLiteral("Cantidad")},
        this);
    m_hoursTable = table(m_hours, {QStringLiteral("Actividad"), QStringLiteral("Descripción"), QStringLiteral("Horas")},
                         this);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Cerrar"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_materialsTable, 2);
    layout->addWidget(new QLabel(QStringLiteral("Horas de mano de obra:"), this));
    layout->addWidget(m_hoursTable, 1);
    if (!m_repeated.isEmpty())
        layout->addWidget(new QLabel(QStringLiteral("Se contienen a sí mismas (contadas una vez): ") +
                                         m_repeated.join(QStringLiteral(", ")),
                                     this));
    layout->addWidget(buttons);
    resize(560, 480);
}

void FormulaTotalsDialog::add(QList<Total> &totals, double code, const QString &name, double quantity)
{
    for (Total &t : totals)
        if (t.code == code) {
            t.quantity += quantity;
            return;
        }
    totals.append({code, name, quantity});
}

void FormulaTotalsDialog::walk(double product, const QDate &start, double factor, QList<double> path)
{
    const QVariantList formula{product, start};
    db::Command hours(m_db, HoursSql);
    for (const QVariantList &r : hours.rows(formula))
        add(m_hours, r.value(HoursActivity).toDouble(), r.value(HoursName).toString().trimmed(),
            factor * r.value(HoursQuantity).toDouble() * (1.0 + r.value(HoursIncrement).toDouble() / 100.0));

    db::Command parts(m_db, PartsSql);
    for (const QVariantList &r : parts.rows(formula)) {
        const double code = r.value(PartProduct).toDouble();
        const QString name = r.value(PartName).isNull() ? FormulaExplosion::missingProductText(code)
                                                        : r.value(PartName).toString().trimmed();
        // the surcharge is the extra quantity lost in the process
        const double quantity = factor * r.value(PartQuantity).toDouble() *
                                (1.0 + r.value(PartSurcharge).toDouble() / 100.0);
        if (path.contains(code)) {
            if (!m_repeated.contains(name))
                m_repeated << name;
            continue;
        }
        const std::optional<QDate> sub = m_source.formulaAt(code, m_date);
        if (sub) {
            QList<double> deeper = path;
            deeper.append(code);
            walk(code, *sub, quantity, deeper);
        } else {
            add(m_materials, code, name, quantity);
        }
    }
}
