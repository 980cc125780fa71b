/*
 * Runs the recipe exchange commands from the user's click to the closing message. Each command
 * shows its dialog through Esegui, stops when Risposta is "NO", and otherwise hands over to the
 * export or import code, with the work folder as the common ground. An export finds the list
 * control of a window by its key and passes it on; an import picks a package, unpacks it into the
 * emptied work folder and imports the database found there. Two replaceable functions, held in
 * statics, can stand in for the modal loop and the file dialog.
 */
#include "exchange/ComandiScambio.h"

#include "exchange/Esportazione.h"
#include "exchange/Importazione.h"
#include "exchange/PacchettoScambio.h"
#include "exchange/frmEsporta.h"
#include "exchange/frmImporta.h"

#include "platform/widgets/KeyedList.h"
#include "platform/widgets/KeyedTree.h"
#include "services/Finestre.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "services/MessaggiZip.h"
#include "services/SupportoRimovibile.h"
#include "shell/LettureFinestre.h"
#include "shell/Main.h"
#include "shell/MenuPopUp.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>

namespace scambio {

namespace {

std::function<void(QDialog*)>& Esecuzione()
{
    // Returned by reference, so the setter below replaces the very object that Esegui tests; it is
    // built at the first call.
    static std::function<void(QDialog*)> f;
    return f;
}

std::function<QString(const QString&, const QString&)>& Scelta()
{
    static std::function<QString(const QString&, const QString&)> f;
    return f;
}

QWidget* Genitore()
{
    return Main::Istanza() ? static_cast<QWidget*>(Main::Istanza()) : QApplication::activeWindow();
}

void Esegui(QDialog* d)
{
    if (Esecuzione())
        Esecuzione()(d);
    else
        d->exec();
}

// The list control the active window offers for the export.
QWidget* ListaAttiva(const QString& chiave)
{
    if (chiave == QLatin1String("RICETTE")) {
        QWidget* w = Finestre().perChiave(chiave);
        return w ? w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1")) : nullptr;
    }
    if (chiave == QLatin1String("RICERCA")) {
        QWidget* w = Finestre().perChiave(chiave);
        // The window may not be found by its key, so its name is tried before giving up. A null
        // result is harmless: RicetteDellaLista reads it as a list without recipes.
        if (!w)
            w = Finestre().finestra(QStringLiteral("Ricerca"));
        return w ? w->findChild<widgets::KeyedList*>(QStringLiteral("lstRicette")) : nullptr;
    }
    return nullptr;
}

// The export command's work once the dialog said yes.
void Esporta(const frmEsporta& d, const QString& chiave)
{
    const OpzioniEsportazione opzioni{d.Foto(), d.Aggiungi()};
    // The package is zipped from the whole work folder, so photos of an earlier export would
    // travel too. When adding, the folder must stay, because the export reopens the database in
    // it.
    if (!opzioni.aggiungi && CartellaLavoroHaFile())
        SvuotaCartellaLavoro();
    if (chiave != QLatin1String("RICETTE") && chiave != QLatin1String("RICERCA"))
        return;
    EsportaRicetteSelezionate(ListaAttiva(chiave), chiave, opzioni);
}

// Where the package choice starts: the exchange folder, or the
// removable-media folder it stands for.
QString CartellaIniziale()
{
    const QString cartella = G().Impostazioni.ImportaEsporta;
    return CartellaSupportoRimovibile(cartella) ? CartellaSupportoRimovibileSalvata() : cartella;
}

} // namespace

void ImpostaEsecuzioneDialoghi(std::function<void(QDialog*)> esegui)
{
    Esecuzione() = std::move(esegui);
}

void ImpostaSceltaPacchetto(std::function<QString(const QString&, const QString&)> scegli)
{
    Scelta() = std::move(scegli);
}

QString FiltroFile(const QString& testo)
{
    const QStringList parti = testo.split(QLatin1Char('|'));
    QStringList filtri;
    // Parts go in pairs of text and pattern; a last part without a partner is dropped.
    // "Zip|*.zip;*.bak|Tutti|*.*" gives "Zip (*.zip *.bak);;Tutti (*.*)".
    for (int i = 0; i + 1 < parti.size(); i += 2) {
        QString descrizione = parti.at(i);
        const QString schema = QString(parti.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt takes the patterns from the parentheses, so a text that already has them is kept
        // whole and its separate pattern is not used.
        if (!descrizione.contains(QLatin1Char('(')))
            descrizione += QStringLiteral(" (") + schema + QLatin1Char(')');
        filtri << descrizione;
    }
    return filtri.join(QStringLiteral(";;"));
}

void Menu_01_18_Click()
{
    frmEsporta d(Genitore());
    Esegui(&d);
    if (d.Risposta == QLatin1String("NO"))
        return;
    Esporta(d, G().FormAttivo);
}

void MnuEspTutte_Click()
{
    QWidget* lista = ListaAttiva(QStringLiteral("RICERCA"));
    auto* elenco = qobject_cast<widgets::KeyedList*>(lista);
    // With no search list, or an empty one, no dialog appears and the pop-up is just unloaded.
    if (elenco && elenco->Count() > 0) {
        frmEsporta d(Genitore());
        Esegui(&d);
        if (d.Risposta == QLatin1String("NO"))
            return;   // the pop-up stays loaded
        Esporta(d, QStringLiteral("RICERCA"));
    }
    MenuPopUp::Scarica();
}

void Menu_01_19_Click()
{
    frmImporta d(Genitore());
    Esegui(&d);
    if (d.Risposta == QLatin1String("NO"))
        return;
    const QString titolo = TestoMessaggio(317);
    const QString filtro = FiltroFile(TestoMessaggio(318));
    const QString file = Scelta() ? Scelta()(titolo, filtro)
                                  : QFileDialog::getOpenFileName(Genitore(), titolo, CartellaIniziale(), filtro);
    if (file.isEmpty())
        return;
    QDir().mkpath(CartellaLavoro());
    // Emptied before unpacking: an exchange database left from earlier work would pass the
    // existence test below as if the package had brought it.
    if (CartellaLavoroHaFile())
        SvuotaCartellaLavoro();
    const archiviozip::Esito esito = DecomprimiPacchetto(file, d.Codice());
    if (esito.codice == VoceEstranea) {
        MostraBoxSemplice(TestoMessaggio(221) + TestoMessaggio(929) + esito.dettaglio);
        return;
    }
    if (!esito.ok()) {
        MostraEsitoZip(esito, OperazioneZip::Estrazione);
        return;
    }
    const QString scambio = CartellaLavoro() + FileDatabaseScambio;
    // A package may carry its database under the archive's name instead; it is then renamed to the
    // exchange name. If neither file is there, or the rename fails, the package is refused.
    if (!QFile::exists(scambio)) {
        const QString archivio = CartellaLavoro() + FileDatabaseArchivio;
        if (!QFile::exists(archivio) || !QFile::rename(archivio, scambio)) {
            // Nothing of a refused package stays behind.
            SvuotaCartellaLavoro();
            MostraBox(TestoMessaggio(208), 0);
            return;
        }
    }
    ImportazioneRicette importazione(d.Sovrascrivi());
    // A negative result is a refusal, zero means nothing was imported, and a positive count
    // reloads the recipe window when that is the active one.
    const int n = importazione.ImportaRicette();
    // A refused package has said so in its own box.
    if (n == 0)
        MostraBox(TestoMessaggio(209), 0);
    else if (n > 0 && G().FormAttivo == QLatin1String("RICETTE"))
        Finestre().chiama(QStringLiteral("Ricette"), QStringLiteral("CaricaDati"));
}

} // namespace scambio
