/*
 * Builds the about box from a list of lines: the first becomes a larger bold title, the others a
 * block below it, and all of them joined are kept for text(). The database line appears only when
 * the caller passes a description.
 */
#include "programs/menu/aboutwindow.h"

#include "programs/session/sessionprocedures.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AboutWindow::AboutWindow(const QString &databaseText, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Acerca de ZEL"));
    auto *layout = new QVBoxLayout(this);
    // qVersion() reports the Qt library loaded at run time, not the one the program was compiled
    // against.
    QStringList lines = {QStringLiteral("ZEL Sistema Integral de Gestión"), SessionProcedures::versionText(),
                         QStringLiteral("Qt %1").arg(QString::fromLatin1(qVersion()))};
    if (!databaseText.isEmpty())
        lines << QStringLiteral("Base de datos: %1").arg(databaseText);
    m_text = lines.join(QLatin1Char('\n'));
    auto *title = new QLabel(lines.first(), this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    title->setFont(bold);
    layout->addWidget(title);
    auto *body = new QLabel(lines.mid(1).join(QLatin1Char('\n')), this);
    body->setObjectName(QStringLiteral("detalle"));
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(body);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *close = buttons->addButton(QStringLiteral("&Cerrar"), QDialogButtonBox::AcceptRole);
    close->setObjectName(QStringLiteral("cerrar"));
    close->setDefault(true);
    layout->addWidget(buttons);
    // The button has the accept role, so closing with it ends the dialog as accepted.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

QString AboutWindow::text() const
{
    return m_text;
}
