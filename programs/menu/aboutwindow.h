#pragma once

#include <QDialog>

// The application's about window: name, version, the database in use (never its password).
class AboutWindow : public QDialog
{
    Q_OBJECT
public:
    explicit AboutWindow(const QString &databaseText, QWidget *parent = nullptr);
    QString text() const;

private:
    QString m_text;
};
