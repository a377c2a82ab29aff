/*
 * Builds the header, tree and footer path of a menu panel and fills the read-only fields from
 * strings owned elsewhere. buildHeader must run first, because it stores the sources that
 * buildFooter and show read. setHelpTopic, setToolTips and show touch the header fields and the
 * path field, so they need both buildHeader and buildFooter done.
 */
#include "menutree/menutreeframe.h"

#include "components/treecontrol.h"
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

void MenuTreeFrame::buildHeader(Panel &panel, const Sources &sources)
{
    // Holds pointers, not texts: the strings must outlive the fields, since they are read again
    // later.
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
    // Spans six columns, the width of the three label and field pairs in row 2.
    headerLayout->addWidget(m_title, 0, 0, 1, 6);

    m_company = headerField(header, QStringLiteral("empresa"));
    headerLayout->addWidget(m_company, 1, 0, 1, 6);

    m_user = headerField(header, QStringLiteral("usuario"));
    m_workstation = headerField(header, QStringLiteral("puesto"));
    m_branch = headerField(header, QStringLiteral("sucursal"));
    const QList<std::pair<QString, QLineEdit *>> labelled{{QStringLiteral("Usuario"), m_user},
                                                          {QStringLiteral("Puesto"), m_workstation},
                                                          {QStringLiteral("Sucursal"), m_branch}};
    // Runs from 0 to 5 over the pairs: Usuario takes columns 0 and 1, Puesto 2 and 3, Sucursal 4
    // and 5.
    int column = 0;
    for (const auto &[caption, field] : labelled) {
        auto *label = new QLabel(caption, header);
        label->setBuddy(field);
        headerLayout->addWidget(label, 2, column++);
        headerLayout->addWidget(field, 2, column++);
    }
    // The lambdas capture this copy of the pointers instead of the frame itself, and read the
    // current text whenever they are called.
    const Sources s = m_sources;
    panel.addHeaderField(m_company, [s] { return s.company->trimmed(); });
    panel.addHeaderField(m_user, [s] { return s.userName->trimmed().toUpper(); });
    panel.addHeaderField(m_workstation, [s] { return s.workstation->trimmed(); });
    panel.addHeaderField(m_branch, [s] { return s.branch->trimmed(); });
}

treeview *MenuTreeFrame::addTree(Panel &panel, QBoxLayout *bodyLayout)
{
    auto *tree = new treeview(&panel.context().dialogs, &panel.context().icons, panel.body());
    tree->setObjectName(QStringLiteral("menuTree"));
    tree->tree->setAccessibleName(QStringLiteral("Menús"));
    // Offers the tree's keys to the panel. The panel is captured by reference, so it must live as
    // long as the tree can receive keys.
    tree->setKeyHandler([&panel](QKeyEvent *event) { return panel.windowKey(event); });
    bodyLayout->addWidget(tree);
    return tree;
}

void MenuTreeFrame::buildFooter(Panel &panel)
{
    // The footer is reached through the panel id field, which must already sit in it.
    QWidget *footer = panel.panelIdField()->parentWidget();
    m_path = headerField(footer, QStringLiteral("path"));
    // Goes in front of what the footer already holds, with stretch 2. Any layout other than a box
    // layout leaves the path field unplaced.
    if (auto *footerLayout = qobject_cast<QBoxLayout *>(footer->layout()))
        footerLayout->insertWidget(0, m_path, 2);
    // Copies the pointer so that the lambda does not depend on the frame. The path is shown as it
    // is, without the trimming the other fields get.
    const QString *path = m_sources.path;
    panel.addHeaderField(m_path, [path] { return *path; });
}

// Stored as a dynamic property under the name "helpTopic"; code that looks the topic up must use
// the same spelling.
void MenuTreeFrame::setHelpTopic(int topic)
{
    for (QLineEdit *field : {m_company, m_user, m_workstation, m_branch, m_path})
        field->setProperty("helpTopic", topic);
}

void MenuTreeFrame::setToolTips()
{
    m_company->setToolTip(QStringLiteral("Nombre de la Empresa"));
    m_user->setToolTip(QStringLiteral("Nombre de Usuario para ZEL"));
    m_workstation->setToolTip(QStringLiteral("Nombre de la Estación de Trabajo"));
    m_branch->setToolTip(QStringLiteral("Sucursal Activa"));
    m_path->setToolTip(QStringLiteral("Directorio de la Aplicación"));
}

// Sets the texts at once, with the same trimming and upper case as the functions given to
// addHeaderField; change both together or a field will show two forms. A user name "ana " appears
// as "ANA".
void MenuTreeFrame::show(const QString &version)
{
    // Starts from TitleText each time, so repeated calls replace the version instead of adding
    // another.
    m_title->setText(TitleText + u' ' + version.trimmed());
    m_company->setText(m_sources.company->trimmed());
    m_user->setText(m_sources.userName->trimmed().toUpper());
    m_workstation->setText(m_sources.workstation->trimmed());
    m_branch->setText(m_sources.branch->trimmed());
    m_path->setText(*m_sources.path);
}
