#pragma once

#include <QString>

class Panel;
class QBoxLayout;
class QLabel;
class QLineEdit;
class treeview;

// The parts of the window the main menu and the permissions screen have in common: the header
// (title with the version, company, and who is working where), the menu tree at the left of the
// body and, in the footer, the folder the application runs from.
//
// The fields show the screen's own variables, given by address; they must outlive the frame.
class MenuFrame
{
public:
    struct Sources
    {
        const QString *tit = nullptr;
        const QString *usuaNom = nullptr;
        const QString *puesto = nullptr;
        const QString *sucu = nullptr;
        const QString *path = nullptr;
    };

    void buildHeader(Panel &panel, const Sources &sources);
    // The tree runs the screen's "NodeClick" and "Open" and passes its keys to the window.
    treeview *addTree(Panel &panel, QBoxLayout *bodyLayout);
    // Left of the panel-id field; built after the body so it comes last in the tab order.
    void buildFooter(Panel &panel);

    void setHelpTopic(int topic);
    void setToolTips();
    // The title with `versio`, and every field from its variable.
    void show(const QString &versio);

    QLabel *title() const { return m_title; }
    QLineEdit *empresa() const { return m_empresa; }
    QLineEdit *usuario() const { return m_usuario; }
    QLineEdit *puesto() const { return m_puesto; }
    QLineEdit *sucursal() const { return m_sucursal; }
    QLineEdit *path() const { return m_path; }

private:
    Sources m_sources;
    QLabel *m_title = nullptr;
    QLineEdit *m_empresa = nullptr;
    QLineEdit *m_usuario = nullptr;
    QLineEdit *m_puesto = nullptr;
    QLineEdit *m_sucursal = nullptr;
    QLineEdit *m_path = nullptr;
};
