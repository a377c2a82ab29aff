#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks for user and password; the check itself is given by the caller so the dialog knows no database.
class SignInDialog : public QDialog
{
    Q_OBJECT
public:
    // The user code (> 0) when user and password match, 0 otherwise. A problem (the database busy
    // or failing) decides nothing: it is shown, and the attempt does not count.
    struct Check
    {
        Check(int code = 0) : userCode(code) {} // a plain answer: accepted or refused
        static Check problemOf(const QString &text)
        {
            Check c;
            c.problem = text;
            return c;
        }
        int userCode = 0;
        QString problem;
    };
    using Checker = std::function<Check(const QString &user, const QString &password)>;
    static constexpr int maxAttempts = 3;

    explicit SignInDialog(Checker checker, const QString &databaseName = {}, QWidget *parent = nullptr);

    int userCode() const { return m_userCode; }
    int failures() const { return m_failures; }
    bool lockedOut() const { return m_failures >= maxAttempts; }

    QLineEdit *userField() const { return m_user; }
    QLineEdit *passwordField() const { return m_password; }
    QPushButton *signInButton() const { return m_signIn; }
    QString messageText() const;

private:
    void attempt();

    Checker m_checker;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
    QPushButton *m_signIn = nullptr;
    QLabel *m_message = nullptr;
    int m_userCode = 0;
    int m_failures = 0;
};
