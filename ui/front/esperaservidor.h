#pragma once

class QProgressDialog;
class QWidget;

// For as long as it lives, a wait on the central server that the user started shows that
// it is waiting: the wait cursor at once and, once the wait has lasted a moment, a busy
// dialog over `pai` ("esperaServidor") saying that the program waits for the server's
// answer. The request's nested event loop keeps the screen drawn meanwhile; the dialog,
// modal to its window, keeps a second tap from starting the same action again. Runs the
// program starts on its own (the timer's sync) are not waited for and get none.
class EsperaServidor
{
public:
    explicit EsperaServidor(QWidget *pai);
    ~EsperaServidor();
    EsperaServidor(const EsperaServidor &) = delete;
    EsperaServidor &operator=(const EsperaServidor &) = delete;

    // How long a wait runs before the dialog shows: an answer within it shows nothing.
    static constexpr int MOMENTO_MS = 400;

private:
    QProgressDialog *aviso;
};
