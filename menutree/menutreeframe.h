#pragma once

#include <QString>

class Panel;
class QBoxLayout;
class QLabel;
class QLineEdit;
class treeview;

// The parts of the window both menu screens have in common: the header (title with the version,
// company, and who is working where), the menu tree at the left of the body and, in the footer,
// the folder the application runs from.
//
// The fields show the screen's own variables, given by address; they must outlive the frame.
class MenuTreeFrame
{
public:
    struct Sources
    {
        const QString *company = nullptr;
        const QString *userName = nullptr;
        const QString *workstation = nullptr;
        const QString *branch = nullptr;
        const QString *path = nullptr;
    };

    void buildHeader(Panel &panel, const Sources &sources);
    // The tree passes its keys to the window; its events are the screen's to connect.
    treeview *addTree(Panel &panel, QBoxLayout *bodyLayout);
    // Left of the panel-id field; built after the body so it comes last in the tab order.
    void buildFooter(Panel &panel);

    void setHelpTopic(int topic);
    void setToolTips();
    // The title with `version`, and every field from its variable.
    void show(const QString &version);

    QLabel *title() const { return m_title; }
    QLineEdit *company() const { return m_company; }
    QLineEdit *user() const { return m_user; }
    QLineEdit *workstation() const { return m_workstation; }
    QLineEdit *branch() const { return m_branch; }
    QLineEdit *path() const { return m_path; }

private:
    Sources m_sources;
    QLabel *m_title = nullptr;
    QLineEdit *m_company = nullptr;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_workstation = nullptr;
    QLineEdit *m_branch = nullptr;
    QLineEdit *m_path = nullptr;
};
