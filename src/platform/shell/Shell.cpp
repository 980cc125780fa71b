#include "platform/shell/Shell.h"

#include <QApplication>
#include <QClipboard>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPlainTextEdit>
#include <QPointer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QStandardPaths>
#include <QTextEdit>

namespace shell {

namespace {
// Runs a short helper and returns its standard output ("" on any failure).
QString output(const QString& program, const QStringList& args, int timeoutMs = 5000)
{
    if (QStandardPaths::findExecutable(program).isEmpty())
        return QString();
    QProcess p;
    p.start(program, args, QIODevice::ReadOnly);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(1000);
        return QString();
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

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

bool esisteAssociazione(const QString& file)
{
    QMimeDatabase mdb;
    const QString mime = mdb.mimeTypeForFile(file).name();
    if (mime.isEmpty())
        return false;
    return !output(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mime}).isEmpty();
}

int apriFile(const QString& file, const QString& parametri, const QString& cartella)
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
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return esito::NessunaAssociazione;
    if (!fi.isDir() && !esisteAssociazione(fi.absoluteFilePath()))
        return esito::NessunaAssociazione;
    bool ok = QProcess::startDetached(opener, {fi.absoluteFilePath()},
                                      folder.isEmpty() ? fi.absolutePath() : folder);
    return ok ? esito::Riuscito : esito::MemoriaEsaurita;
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
    auto* p = new QProcess;
    p->setProgram(mailer);
    p->setArguments(argomentiPosta(destinatario, oggetto, testo, allegato));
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
        return EsitoPosta::NessunProgramma;
    }
    if (p->state() != QProcess::NotRunning) {
        // The client still works on it: leave it, and tidy up when it ends.
        QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
        return EsitoPosta::Avviata;
    }
    const bool riuscita = p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
    const int codice = p->exitCode();
    delete p;
    if (riuscita)
        return EsitoPosta::Avviata;
    return codice == kNessunoStrumento ? EsitoPosta::NessunProgramma : EsitoPosta::Fallita;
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
        le->setText(text);
        return true;
    }
    if (auto* te = qobject_cast<QTextEdit*>(casella)) {
        if (te->isReadOnly())
            return false;
        te->setPlainText(text);
        return true;
    }
    if (auto* pe = qobject_cast<QPlainTextEdit*>(casella)) {
        if (pe->isReadOnly())
            return false;
        pe->setPlainText(text);
        return true;
    }
    return false;
}

// ---- focus

void spostaFuoco(QWidget* da, bool avanti)
{
    QWidget* from = da ? da : QApplication::focusWidget();
    if (!from)
        return;
    // The focus chain of the window the widget lies in, as Tab walks it.
    QWidget* w = from;
    for (int guard = 0; guard < 10000; ++guard) {
        w = avanti ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return;
        if (w->window() != from->window())
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(from->window())
            && !w->focusProxy()) {
            w->setFocus(avanti ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

} // namespace shell
