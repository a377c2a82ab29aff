/*
 * Lets the user name a product, by code or by part of its name, and a date, and hands both back as
 * values. The constructor builds the fields, reads the product list once and feeds it to a
 * completer; every change of the product text refreshes the name shown below it. accept() resolves
 * the product first and reads the date only if that worked, so m_problem holds at most one
 * message, and the dialog closes only when it is empty. When the product list cannot be read the
 * dialog still opens, and codes are then checked with a query of their own.
 */
#include "programs/formula/productdateprompt.h"

#include "db/command.h"
#include "programs/session/preparedcommand.h"
#include "db/error.h"
#include "framework/datefield.h"
#include "framework/promptform.h"
#include "framework/sessionsettings.h"

#include <QCompleter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <algorithm>

using promptform::messageLabel;
using promptform::okCancel;
using promptform::wholeNumber;

namespace {

// Each item carries its code apart from its visible text, so the list can be searched by "code
// name" while only the code goes into the field.
const int CodeRole = Qt::UserRole + 1;

// Fixed notation without decimals keeps long codes readable: 1234567 gives "1234567", where the
// default format of QString::number would give "1.23457e+06".
QString codeText(double code)
{
    return QString::number(code, 'f', 0);
}

// Matches "code name" as typed, and puts the code in the field once one is chosen. A code typed
// in full needs no list.
class ProductCompleter : public QCompleter
{
public:
    ProductCompleter(QStandardItemModel *model, QObject *parent) : QCompleter(model, parent), m_model(model) {}

    // QCompleter writes this text into the field when a row is chosen: the row "12  Torta" leaves
    // just "12", which resolveProduct() then reads as a code.
    QString pathFromIndex(const QModelIndex &index) const override { return index.data(CodeRole).toString(); }
    QStringList splitPath(const QString &path) const override
    {
        const QString typed = path.trimmed();
        // The match is against the whole code: with a product 12, typing "12" closes the list even
        // though "120" also contains it, while "1" alone still lists both unless a product 1
        // exists.
        if (!typed.isEmpty() && !m_model->match(m_model->index(0, 0), CodeRole, typed, 1, Qt::MatchExactly).isEmpty())
            return {QStringLiteral("\x01")}; // matches no product
        return {typed};
    }

private:
    // Not owned: the dialog is the parent of both the model and the completer.
    QStandardItemModel *m_model;
};

} // namespace

// loadProducts() reads the columns by position, code first and name second, so a change here must
// keep that order.
QString ProductDatePrompt::productsSql()
{
    return QStringLiteral("SELECT [Cod_prod], [Des_prod] FROM [PRODUC] ORDER BY [Des_prod]");
}

ProductDatePrompt::ProductDatePrompt(db::Connection &connection, QWidget *parent, PreparedCommand *products)
    : QDialog(parent), m_db(connection)
{
    setWindowTitle(QStringLiteral("Explorador de Fórmulas"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_product = new QLineEdit(this);
    m_product->setObjectName(QStringLiteral("producto"));
    m_product->setMaxLength(40);
    m_product->setPlaceholderText(QStringLiteral("código o parte del nombre"));
    m_product->setToolTip(QStringLiteral("El código del producto, o parte de su nombre para elegirlo de la lista"));
    m_productName = new QLabel(this);
    m_productName->setObjectName(QStringLiteral("nombreProducto"));
    m_date = new DateField(this);
    m_date->setObjectName(QStringLiteral("fechaEditor"));
    m_date->lineEdit()->setObjectName(QStringLiteral("fecha"));
    m_date->setDate(QDate::currentDate());
    m_date->lineEdit()->setToolTip(QStringLiteral("dd/mm/aa; en blanco, la fórmula más reciente"));
    form->addRow(QStringLiteral("&Producto:"), m_product);
    form->addRow(QString(), m_productName);
    form->addRow(QStringLiteral("&Fecha:"), m_date);
    layout->addLayout(form);
    m_message = messageLabel(this);
    layout->addWidget(m_message);
    layout->addWidget(okCancel(this));

    // Must come before the model is filled from m_products. After a failed read the list is empty
    // and the completer simply offers nothing.
    loadProducts(products);
    auto *model = new QStandardItemModel(this);
    for (const Product &p : std::as_const(m_products)) {
        // Passing both values to one arg() call fills the places in a single pass, so a name that
        // happens to contain "%1" stays as it is.
        auto *item = new QStandardItem(QStringLiteral("%1  %2").arg(codeText(p.code), p.name));
        item->setData(codeText(p.code), CodeRole);
        model->appendRow(item);
    }
    m_completer = new ProductCompleter(model, this);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    // Matching anywhere in the text lets "choco" find "12  Torta de chocolate"; the default would
    // match only from the start, that is, from the code.
    m_completer->setFilterMode(Qt::MatchContains);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    m_completer->setMaxVisibleItems(12);
    m_product->setCompleter(m_completer);
    // textChanged also fires when the completer or the program sets the text, which textEdited
    // would not, so the name follows a choice from the list too.
    connect(m_product, &QLineEdit::textChanged, this, &ProductDatePrompt::showName);

    setMinimumWidth(420);
    promptform::fitTitle(this);
}

QLineEdit *ProductDatePrompt::dateField() const
{
    return m_date->lineEdit();
}

// Uses the caller's prepared command when there is one, otherwise a command of its own.
// m_productsRead is set last, so resolveProduct() can tell a table without products from one that
// could not be read.
void ProductDatePrompt::loadProducts(PreparedCommand *products)
{
    try {
        const QList<QVariantList> rows = products ? products->get().rows() : db::Command(m_db, productsSql()).rows();
        m_products.reserve(rows.size());
        for (const QVariantList &row : rows)
            m_products.append({row.value(0).toDouble(), row.value(1).toString().trimmed()});
        // as a person reads a list: "Torta de chocolate" before "Torta Selva Negra"
        std::stable_sort(m_products.begin(), m_products.end(), [](const Product &a, const Product &b) {
            // Folding case is what puts "de" before "Selva": by raw character codes the capital S
            // would come before the small d. Names equal but for case keep the order of the query.
            return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
        });
        m_productsRead = true;
    } catch (const db::Error &) {
        // without the product table the code is still taken, and the explorer says what is missing
    }
}

QString ProductDatePrompt::productName() const
{
    return m_productName->text();
}

// The label is rewritten on every change, so it goes blank as soon as the text stops being a known
// code. Part of a name shows nothing here until a product is chosen.
void ProductDatePrompt::showName()
{
    bool ok = false;
    // Whole numbers of up to 15 digits are held exactly by a double, whose exact range ends near
    // 9.0e15, so codes can be compared with ==.
    const double code = wholeNumber(m_product->text(), 15, &ok);
    QString name;
    if (ok)
        for (const Product &p : std::as_const(m_products))
            if (p.code == code) {
                name = p.name;
                break;
            }
    m_productName->setText(name);
}

// The shape of the text decides the route: signs, digits, dots and commas go to the code branch,
// anything else is searched as a name. m_productValue has a meaning only when this returns true,
// since a code that is refused may already have been stored in it.
bool ProductDatePrompt::resolveProduct(const QString &text)
{
    const QString typed = text.trimmed();
    // The * also matches blank text, which keeps it out of the name search below, where an empty
    // string is contained in every name.
    static const QRegularExpression numberLike(QStringLiteral("^[-+]?[0-9.,]*$"));
    if (numberLike.match(typed).hasMatch()) {
        bool ok = false;
        m_productValue = wholeNumber(typed, 15, &ok);
        if (!ok || m_productValue <= 0) {
            m_problem = QStringLiteral("El producto debe ser un número de 1 a 15 dígitos, o parte de su nombre.");
            return false;
        }
        // Without the list, the code is looked up directly in the table; if that query fails too,
        // the code is accepted as typed.
        if (!m_productsRead) {
            try {
                const QVariant found = db::Command::value(
                    m_db, QStringLiteral("SELECT COUNT(*) FROM [PRODUC] WHERE [Cod_prod] = ?"), {m_productValue});
                if (found.toInt() == 0) {
                    m_problem = QStringLiteral("No existe el producto %1.").arg(typed);
                    return false;
                }
            } catch (const db::Error &) {
                // a database without the product table still lets the explorer say so itself
            }
            return true;
        }
        // Once the list has been read it alone decides, so the answer reflects the table as it was
        // when the dialog was built.
        for (const Product &p : std::as_const(m_products))
            if (p.code == m_productValue)
                return true;
        m_problem = QStringLiteral("No existe el producto %1.").arg(typed);
        return false;
    }
    // a name: the one product whose name it is, or the one whose name holds it
    QList<const Product *> holding;
    // The pointers gathered in holding point into m_products and stay valid because nothing
    // changes the list during this call.
    for (const Product &p : std::as_const(m_products)) {
        // A full name wins at once over partial matches: "torta" picks the product "Torta" even
        // when "Torta Selva Negra" contains it as well.
        if (p.name.compare(typed, Qt::CaseInsensitive) == 0) {
            m_productValue = p.code;
            return true;
        }
        if (p.name.contains(typed, Qt::CaseInsensitive))
            holding << &p;
    }
    if (holding.size() == 1) {
        m_productValue = holding.first()->code;
        return true;
    }
    // The typed text is put in last, so a "%" sequence in it is not taken for a place to fill.
    // Three matches for "torta" give "Hay 3 productos cuyo nombre contiene «torta»".
    m_problem = holding.isEmpty()
                    ? QStringLiteral("No hay ningún producto con el código o el nombre «%1».").arg(typed)
                    : QStringLiteral("Hay %1 productos cuyo nombre contiene «%2»: elija uno de la lista o escriba su "
                                     "código.")
                          .arg(holding.size())
                          .arg(typed);
    return false;
}

void ProductDatePrompt::accept()
{
    // The same dialog may be accepted several times; a message left from the previous try would
    // keep it open even after the text was corrected.
    m_problem.clear();
    m_productValue = 0;
    if (resolveProduct(m_product->text())) {
        bool ok = false;
        // a blank date is the explorer's own "latest formula", not an error
        m_dateValue = m_date->date(&ok);
        if (!ok)
            m_problem = QStringLiteral(
                "Fecha inválida: use dd/mm/aa, elíjala en el calendario o déjela en blanco para la fórmula más "
                "reciente.");
    }
    // Set on success as well, which wipes the message of an earlier failed try.
    m_message->setText(m_problem);
    if (m_problem.isEmpty())
        QDialog::accept();
}
