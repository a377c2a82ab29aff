/*
 * Fills a panel's header and footer with read-only fields that show the screen's variables, and
 * puts the menu tree in its body. buildHeader has to come before buildFooter and show, because it
 * stores the addresses they read. setHelpTopic, setToolTips and show use every field without
 * testing it, so they may be called only after both the header and the footer are built. The
 * widgets belong to their Qt parents; the frame only points to them.
 */
#include "menu/menuframe.h"

#include "components/treeview.h"
#include "framework/panel.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString TitleText = QStringLiteral("ZEL Sistema Integral de Gestión");

QLineEdit *headerField(QWidget *parent, const QString &name)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    return field;
}

} // namespace

void MenuFrame::buildHeader(Panel &panel, const Sources &sources)
{
    m_sources = sources;
    QWidget *header = panel.header();
    auto *headerLayout = new QGridLayout(header);
    headerLayout->setContentsMargins(0, 4, 0, 0);
    m_title = new QLabel(TitleText, header);
    m_title->setObjectName(QStringLiteral("title"));
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    m_title->setFont(titleFont);
    // The title and the company span six columns because the row below them holds three pairs of
    // caption and field.
    headerLayout->addWidget(m_title, 0, 0, 1, 6);

    m_empresa = headerField(header, QStringLiteral("empresa"));
    headerLayout->addWidget(m_empresa, 1, 0, 1, 6);

    m_usuario = headerField(header, QStringLiteral("usuario"));
    m_puesto = headerField(header, QStringLiteral("puesto"));
    m_sucursal = headerField(header, QStringLiteral("sucursal"));
    const QList<std::pair<QString, QLineEdit *>> labelled{
        {QStringLiteral("Usuario"), m_usuario}, {QStringLiteral("Puesto"), m_puesto},
        {QStringLiteral("Sucursal"), m_sucursal}};
    int column = 0;
    for (const auto &[caption, field] : labelled) {
        auto *label = new QLabel(caption, header);
        label->setBuddy(field);
        headerLayout->addWidget(label, 2, column++);
        headerLayout->addWidget(field, 2, column++);
    }
    // The functions capture a copy of the addresses, not the texts and not this frame. Each call
    // therefore reads the variable as it is at that moment and does not need the frame to be
    // alive.
    const Sources s = m_sources;
    panel.addHeaderField(m_empresa, [s] { return s.tit->trimmed(); });
    panel.addHeaderField(m_usuario, [s] { return s.usuaNom->trimmed().toUpper(); });
    panel.addHeaderField(m_puesto, [s] { return s.puesto->trimmed(); });
    panel.addHeaderField(m_sucursal, [s] { return s.sucu->trimmed(); });
}

treeview *MenuFrame::addTree(Panel &panel, QBoxLayout *bodyLayout)
{
    auto *tree = new treeview(&panel.context().dialogs, &panel.context().icons, panel.body());
    tree->setObjectName(QStringLiteral("menuTree"));
    tree->setKeyHandler([&panel](QKeyEvent *event) { return panel.windowKey(event); });
    // With stretch 0 the spare width goes to widgets that have a stretch, such as the main menu's
    // list with 1. The alignment keeps the tree at the top instead of stretching it to the height
    // of the body.
    bodyLayout->addWidget(tree, 0, Qt::AlignTop);
    // The panel is the context object of both connections, so Qt drops them when it is destroyed
    // and the captured reference is not used afterwards.
    QObject::connect(tree, &treeview::nodeclick, &panel, [&panel] { panel.runEvent(QStringLiteral("NodeClick")); });
    QObject::connect(tree, &treeview::open, &panel, [&panel] { panel.runEvent(QStringLiteral("Open")); });
    return tree;
}

void MenuFrame::buildFooter(Panel &panel)
{
    // The footer is reached as the parent of the panel-id field, so that field must already be
    // there.
    QWidget *footer = panel.panelIdField()->parentWidget();
    m_path = headerField(footer, QStringLiteral("path"));
    // In a footer without a box layout the field is still made and registered, but nothing places
    // it.
    if (auto *footerLayout = qobject_cast<QBoxLayout *>(footer->layout()))
        footerLayout->insertWidget(0, m_path, 2);
    const QString *path = m_sources.path;
    panel.addHeaderField(m_path, [path] { return *path; });
}

void MenuFrame::setHelpTopic(int topic)
{
    for (QLineEdit *field : {m_empresa, m_usuario, m_puesto, m_sucursal, m_path})
        field->setProperty("helpTopic", topic);
}

void MenuFrame::setToolTips()
{
    m_empresa->setToolTip(QStringLiteral("Nombre de la Empresa"));
    m_usuario->setToolTip(QStringLiteral("Nombre de Usuario para ZEL"));
    m_puesto->setToolTip(QStringLiteral("Nombre de la Estación de Trabajo"));
    m_sucursal->setToolTip(QStringLiteral("Sucursal Activa"));
    m_path->setToolTip(QStringLiteral("Directorio de la Aplicación"));
}

// Writes the texts at once, with the same trimming and upper case as the functions given to
// addHeaderField; the two must be changed together or a field would differ by who filled it last.
// The title has no such function and changes only here.
void MenuFrame::show(const QString &versio)
{
    m_title->setText(TitleText + u' ' + versio.trimmed());
    m_empresa->setText(m_sources.tit->trimmed());
    m_usuario->setText(m_sources.usuaNom->trimmed().toUpper());
    m_puesto->setText(m_sources.puesto->trimmed());
    m_sucursal->setText(m_sources.sucu->trimmed());
    m_path->setText(*m_sources.path);
}
