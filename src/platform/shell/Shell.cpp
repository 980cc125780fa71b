#include "platform/shell/Shell.h"

#include <QApplication>
#include <QClipboard>
#include <QVariant>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPlainTextEdit>
#include <QPointer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextEdit>

namespace shell {

namespace {
bool isProgramFile(const QFileInfo& fi)
{
    if (!fi.isFile() || !fi.isExecutable())
        return false;
    // a document with the executable bit (common on shared folders) is no program
    QMimeDatabase mdb;
    const QString mime = mdb.mimeTypeForFile(fi).name();
    return mime == QLatin1String("application/x-executable")
        || mime == QLatin1String("application/x-sharedlib")
        || mime == QLatin1String("application/x-pie-executable")
        || mime == QLatin1String("application/x-shellscript");
}
}

namespace {

// How a helper started and awaited for a while ended.
struct Attesa {
    bool avviato = false;    // it could be started
    bool finito = false;     // it ended within the wait
    int codice = 0;          // its exit status when it ended (-1: it crashed)
};

// Starts `programma` with `argomenti` (no shell), its output discarded, and
// waits up to attesaMs for it to end while the event loop keeps running. One
// still running after the wait is left running and tidied when it ends.
Attesa avviaEAttendi(const QString& programma, const QStringList& argomenti, const QString& cartella,
                     int attesaMs)
{
    Attesa esito;
    auto* p = new QProcess;
    p->setProgram(programma);
    p->setArguments(argomenti);
    if (!cartella.isEmpty())
        p->setWorkingDirectory(cartella);
    p->setStandardInputFile(QProcess::nullDevice());
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    QEventLoop attesa;
    QObject::connect(p, &QProcess::finished, &attesa, &QEventLoop::quit);
    QObject::connect(p, &QProcess::errorOccurred, &attesa, [&attesa](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            attesa.quit();
    });
    QTimer::singleShot(attesaMs, &attesa, &QEventLoop::quit);
    p->start();
    if (p->state() != QProcess::NotRunning || p->error() != QProcess::FailedToStart)
        attesa.exec();
    if (p->error() == QProcess::FailedToStart) {
        delete p;
        return esito;
    }
    esito.avviato = true;
    if (p->state() != QProcess::NotRunning) {
        QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
        return esito;
    }
    esito.finito = true;
    esito.codice = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
    delete p;
    return esito;
}

} // namespace

int apriFile(const QString& file, const QString& parametri, const QString& cartella, int attesaMs)
{
    const QString path = file.trimmed();
    const QString folder = cartella.trimmed();
    if (path.isEmpty())
        return esito::FileNonTrovato;
    if (!folder.isEmpty() && !QFileInfo(folder).isDir())
        return esito::CartellaNonTrovata;
    QFileInfo fi(QDir(folder.isEmpty() ? QDir::currentPath() : folder), path);
    if (!fi.exists()) {
        QFileInfo parent(fi.absolutePath());
        return parent.isDir() ? esito::FileNonTrovato : esito::CartellaNonTrovata;
    }
    if (isProgramFile(fi)) {
        QStringList args = QProcess::splitCommand(parametri);
        bool ok = QProcess::startDetached(fi.absoluteFilePath(), args,
                                          folder.isEmpty() ? fi.absolutePath() : folder);
        return ok ? esito::Riuscito : esito::MemoriaEsaurita;
    }
    if (fi.isFile() && fi.size() == 0 && fi.suffix().isEmpty())
        return esito::FormatoNonValido;
    // The desktop's own opener decides which program opens the file; only
    // what it answers is told (its exit status: 2 the file is missing, 3 no
    // program on the desktop opens it, any other the opening failed).
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return esito::ApritoreAssente;
    const Attesa a = avviaEAttendi(opener, {fi.absoluteFilePath()},
                                   folder.isEmpty() ? fi.absolutePath() : folder, attesaMs);
    if (!a.avviato)
        return esito::MemoriaEsaurita;
    if (!a.finito || a.codice == 0)
        return esito::Riuscito;
    switch (a.codice) {
    case 2: return esito::FileNonTrovato;
    case 3: return esito::NessunaAssociazione;
    default: return esito::AperturaFallita;
    }
}

namespace {
QStringList argomentiPosta(const QString& destinatario, const QString& oggetto,
                           const QString& testo, const QString& allegato)
{
    QStringList args;
    if (!oggetto.isEmpty())
        args << QStringLiteral("--subject") << oggetto;
    if (!testo.isEmpty())
        args << QStringLiteral("--body") << testo;
    if (!allegato.isEmpty())
        args << QStringLiteral("--attach") << QFileInfo(allegato).absoluteFilePath();
    if (!destinatario.isEmpty())
        args << destinatario;
    return args;
}
} // namespace

bool inviaPosta(const QString& destinatario, const QString& oggetto,
                const QString& testo, const QString& allegato)
{
    const QString mailer = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (mailer.isEmpty())
        return false;
    return QProcess::startDetached(mailer, argomentiPosta(destinatario, oggetto, testo, allegato));
}

EsitoPosta inviaPostaAttesa(const QString& destinatario, const QString& oggetto,
                            const QString& testo, const QString& allegato, int attesaMs)
{
    const QString mailer = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (mailer.isEmpty())
        return EsitoPosta::NessunProgramma;
    // xdg-email's status 3: no program on the desktop to do the action.
    constexpr int kNessunoStrumento = 3;
    const Attesa a = avviaEAttendi(mailer, argomentiPosta(destinatario, oggetto, testo, allegato), QString(),
                                   attesaMs);
    if (!a.avviato)
        return EsitoPosta::NessunProgramma;
    // Still running: the client works on it.
    if (!a.finito || a.codice == 0)
        return EsitoPosta::Avviata;
    return a.codice == kNessunoStrumento ? EsitoPosta::NessunProgramma : EsitoPosta::Fallita;
}

// ---- programs we started

namespace {
QHash<QString, QPointer<QProcess>>& avviati()
{
    static QHash<QString, QPointer<QProcess>> table;
    return table;
}
}

QString trovaProgramma(const QStringList& candidati)
{
    for (const QString& c : candidati) {
        const QString name = c.trimmed();
        if (name.isEmpty())
            continue;
        if (QDir::isAbsolutePath(name)) {
            QFileInfo fi(name);
            if (fi.isFile() && fi.isExecutable())
                return fi.absoluteFilePath();
            continue;
        }
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

bool programmaInEsecuzione(const QString& nome)
{
    QPointer<QProcess> p = avviati().value(nome);
    return p && p->state() != QProcess::NotRunning;
}

bool avviaProgramma(const QString& nome, const QString& programma, const QStringList& argomenti)
{
    if (programmaInEsecuzione(nome))
        return true;
    const QString exe = trovaProgramma({programma});
    if (exe.isEmpty())
        return false;
    if (QPointer<QProcess> old = avviati().take(nome))
        old->deleteLater();
    auto* p = new QProcess(qApp);
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    p->setInputChannelMode(QProcess::ForwardedInputChannel);
    QObject::connect(p, &QProcess::finished, p, [nome, p](int, QProcess::ExitStatus) {
        if (avviati().value(nome) == p)
            avviati().remove(nome);
        p->deleteLater();
    });
    p->start(exe, argomenti);
    if (!p->waitForStarted(5000)) {
        delete p;
        return false;
    }
    avviati().insert(nome, p);
    return true;
}

void chiudiProgramma(const QString& nome, int attesaMs)
{
    QPointer<QProcess> p = avviati().take(nome);
    if (!p)
        return;
    if (p->state() != QProcess::NotRunning) {
        p->terminate();
        if (!p->waitForFinished(attesaMs)) {
            p->kill();
            p->waitForFinished(1000);
        }
    }
    if (p)
        p->deleteLater();
}

// ---- clipboard

bool appuntiHaTesto()
{
    const QMimeData* md = QGuiApplication::clipboard()->mimeData();
    return md && md->hasText();
}

QString testoAppunti()
{
    return appuntiHaTesto() ? QGuiApplication::clipboard()->text() : QString();
}

void impostaTestoAppunti(const QString& testo)
{
    QGuiApplication::clipboard()->setText(testo);
}

bool incollaInCasella(QWidget* casella)
{
    if (!casella || !appuntiHaTesto())
        return false;
    const QString text = QGuiApplication::clipboard()->text();
    if (auto* le = qobject_cast<QLineEdit*>(casella)) {
        // the edit line of a combo or spin box is no text box of its own
        if (qobject_cast<QComboBox*>(le->parentWidget()) || qobject_cast<QAbstractSpinBox*>(le->parentWidget()))
            return false;
        if (le->isReadOnly())
            return false;
        // as typed over the whole text: the box's own rule for what it takes
        // (a number box's validator) judges the pasted text as it judges a key
        const QString prima = le->text();
        le->selectAll();
        le->insert(text);
        return le->text() != prima || text == prima;
    }
    // A multi-line box's whole text is replaced as an edit of the user's, as
    // a paste by its own keys is: Ctrl+Z takes it back, and a box bound to a
    // limit takes back what goes beyond it and says so, as it does for Ctrl+V.
    // setPlainText would be a text the program puts in, held to no limit.
    auto sostituisci = [&text](auto* box) {
        if (box->isReadOnly())
            return false;
        QTextCursor c(box->document());
        c.select(QTextCursor::Document);
        c.insertText(text);
        box->setTextCursor(c);
        return true;
    };
    if (auto* te = qobject_cast<QTextEdit*>(casella))
        return sostituisci(te);
    if (auto* pe = qobject_cast<QPlainTextEdit*>(casella))
        return sostituisci(pe);
    return false;
}

// ---- focus

void spostaFuoco(QWidget* da, bool avanti)
{
    QWidget* from = da ? da : QApplication::focusWidget();
    if (!from)
        return;
    // The focus chain of the window the widget lies in, as Tab walks it: a
    // working window inside the frame keeps it among its own controls, the
    // last one going round to its first.
    QWidget* ambito = nullptr;
    for (QWidget* p = from->parentWidget(); p && !ambito; p = p->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(p))
            ambito = p;
    QWidget* w = from;
    for (int guard = 0; guard < 10000; ++guard) {
        w = avanti ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return;
        if (w->window() != from->window() || (ambito && !ambito->isAncestorOf(w)))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(from->window())
            && !w->focusProxy()) {
            w->setFocus(avanti ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

} // namespace shell
