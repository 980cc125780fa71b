// The configuration dialog driven offscreen: filling from the settings, what
// the keys do, the checks before a save, the save and its reload, the
// base-currency change (once, or not at all when it fails), the counter-value
// currency, the exit button, the language and the waste option.

#include "AmbienteConfigurazione.h"
#include "costing/RicalcoloFermato.h"
#include "services/CasellaNumero.h"
#include "services/Input.h"
#include "support/Attese.h"
#include "support/FotoArchivio.h"
#include "support/Lingue.h"

#include "services/Colori.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"

#include "platform/widgets/CodedItems.h"
#include "services/Funzioni.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QFileInfo>
#include <QDir>
#include <QTest>

#include <memory>

namespace {

const QStringList kValute = {
    QStringLiteral("[PREFERENZE]"),          QStringLiteral("DivisaAttuale=EUR"),
    QStringLiteral("DivisaBase=EUR"),        QStringLiteral("DecBase=2"),
    QStringLiteral("DivisaControvalore=USD"), QStringLiteral("DecControvalore=2"),
    QStringLiteral("Lingua=Italiano"),
};

// Typed characters, each through the dialog's key handling.
void Digita(QWidget* w, const QString& testo)
{
    for (QChar c : testo) {
        QKeyEvent premuto(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &premuto);
        QKeyEvent rilasciato(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &rilasciato);
    }
}

void PerdeFuoco(QWidget* w)
{
    QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
}

int IndiceValuta(widgets::CodedCombo* combo, const QString& codice)
{
    for (int i = 0; i < combo->ListCount(); ++i)
        if (combo->Code(i) == codice)
            return i;
    return -1;
}

void Scegli(widgets::CodedCombo* combo, const QString& codice)
{
    const int i = IndiceValuta(combo, codice);
    QVERIFY2(i >= 0, qPrintable(codice));
    combo->setListIndex(i);
}

bool Rosso(QWidget* w)
{
    return w->palette().color(QPalette::Base) == QColor(255, 0, 0);
}

// A dialog shown (so it has been activated) on the program's settings.
std::unique_ptr<Configurazione> Apri()
{
    auto d = std::make_unique<Configurazione>();
    d->show();
    return d;
}

// Valid company data and folders.
void Compila(Configurazione& d, const AmbienteConfigurazione& amb)
{
    const QStringList valori = {QStringLiteral("Trattoria da Gino"), QStringLiteral("Rossi Gino"),
                                QStringLiteral("Via Roma 1"), QStringLiteral("20100"),
                                QStringLiteral("Milano"), QStringLiteral("MI")};
    for (int i = 0; i <= 5; ++i)
        d.txt1(i)->setText(valori[i]);
    d.txt2(0)->setText(amb.immagini);
    d.txt2(1)->clear();
    d.txt2(3)->clear();
}

} // namespace

class TestConfigurazione : public QObject {
    Q_OBJECT
private slots:
    void aperturaSenzaImpostazioni();
    void aperturaDalleImpostazioni();
    void obbligatoriLeggibili();
    void opzioneNonValida();
    void tasti_data();
    void tasti();
    void invioPassaAlCampoSeguente();
    void regolaCartella_data();
    void regolaCartella();
    void lingueEBandiere();
    void salvataggioERilettura();
    void datiMancanti_data();
    void datiMancanti();
    void campoNominatoNellaLingua();
    void cartellaCreata();
    void sceltaCartella();
    void centrata();
    void escChiude();
    void valuteNellaLingua();
    void valuteOFoodCostMancanti_data();
    void valuteOFoodCostMancanti();
    void cambioDivisaBaseUnaVolta();
    void cambioDivisaFallitoSiRipete();
    void cambioDivisaOltreLaCasella_data();
    void cambioDivisaOltreLaCasella();
    void salvataggioInterrotto_data();
    void salvataggioInterrotto();
    void fileImpostazioniNonScrivibile_data();
    void fileImpostazioniNonScrivibile();
    void cambioSenzaTasso_data();
    void cambioSenzaTasso();
    void controvaloreSenzaTasso_data();
    void controvaloreSenzaTasso();
    void controvaloreDiTesto_data() { controvaloreSenzaTasso_data(); }
    void controvaloreDiTesto();
    void uscita_data();
    void uscita();
    void cambioLingua();
    void opzioneScarto();
    void opzioneScartoRicettaNonCostabile_data();
    void opzioneScartoRicettaNonCostabile();
    void finestraRicetteAperta();
};

void TestConfigurazione::aperturaSenzaImpostazioni()
{
    AmbienteConfigurazione amb;
    amb.avvia();
    auto d = Apri();

    for (int i = 0; i <= 5; ++i)
        QVERIFY(d->txt1(i)->text().isEmpty());
    QCOMPARE(d->txt2(2)->text(), QStringLiteral("0"));
    // The photo folder is required: without one the archive's "Foto" is offered.
    QCOMPARE(d->txt2(0)->text(), amb.archivi + QStringLiteral("Foto/"));
    for (int i = 0; i <= 7; ++i)
        QCOMPARE(d->SSCheck1(i)->isChecked(), i == 5);
    QVERIFY(d->SSOption1(0)->isChecked());
    QVERIFY(d->SSOption2(0)->isChecked());
    QVERIFY(d->SSOption3(0)->isChecked());
    QCOMPARE(d->CmbBase()->ListIndex(), -1);
    QCOMPARE(d->CmbControvalore()->ListIndex(), -1);
    QVERIFY(d->CmbBase()->ListCount() > 10);
    QCOMPARE(d->CmbBase()->ListCount(), d->CmbControvalore()->ListCount());
    QVERIFY(d->LblDivisa()->text().isEmpty());
    QCOMPARE(d->CmbLingua()->count(), 2);
    QCOMPARE(d->CmbLingua()->itemText(1), QStringLiteral("English"));
    QCOMPARE(d->CmbLingua()->currentText(), QStringLiteral("Italiano"));
    QCOMPARE(d->BandieraMostrata(), QStringLiteral("Italiano"));
    QCOMPARE(StatoDialogoConfigurazione().EsitoConfigurazione, -1);

    // Filling counted no edit; the first one switches Conferma on.
    QVERIFY(d->DialogoAttivo());
    QVERIFY(!d->SSCommand1(0)->isEnabled());
    QVERIFY(!StatoDialogoConfigurazione().DatiModificati);
    d->SSCheck1(4)->setChecked(true);
    QVERIFY(d->SSCommand1(0)->isEnabled());
    QVERIFY(StatoDialogoConfigurazione().DatiModificati);
}

// The word that marks a required box while it is empty reads on the box's
// ground, the white of a box and the yellow of the box being typed in: the
// strongest contrast among the pixels its letters are drawn with.
void TestConfigurazione::obbligatoriLeggibili()
{
    AmbienteConfigurazione amb;
    amb.avvia();
    auto d = Apri();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    QList<QLineEdit*> vuote;
    for (int i = 0; i <= 5; ++i)
        vuote << d->txt1(i);
    auto leggibile = [](QLineEdit* t) {
        const QImage img = t->grab().toImage();
        const QRect dentro = QRect(QPoint(0, 0), img.size()).adjusted(4, 4, -4, -4);
        QHash<QRgb, int> conta;
        for (int y = dentro.top(); y <= dentro.bottom(); ++y)
            for (int x = dentro.left(); x <= dentro.right(); ++x)
                ++conta[img.pixel(x, y)];
        QRgb fondo = 0;
        for (auto it = conta.cbegin(); it != conta.cend(); ++it)
            if (it.value() > conta.value(fondo))
                fondo = it.key();
        double piu = 1;
        for (auto it = conta.cbegin(); it != conta.cend(); ++it)
            piu = qMax(piu, Contrasto(QColor::fromRgb(it.key()), QColor::fromRgb(fondo)));
        return std::make_pair(piu, QColor::fromRgb(fondo).name());
    };
    for (QLineEdit* t : vuote) {
        QVERIFY(t->text().isEmpty());
        QCOMPARE(t->placeholderText(), QStringLiteral("obbligatorio"));
        const auto [c, fondo] = leggibile(t);
        QVERIFY2(c >= kContrastoMinimo, qPrintable(QStringLiteral("%1 on %2: %3:1").arg(t->objectName(), fondo).arg(c)));
    }
    // typed in: the box turns yellow, the word stays until a letter comes
    for (QLineEdit* t : vuote) {
        t->setFocus();
        QVERIFY(supporto::Assestato());
        const auto [c, fondo] = leggibile(t);
        QVERIFY2(c >= kContrastoMinimo, qPrintable(QStringLiteral("%1 focused, on %2: %3:1").arg(t->objectName(), fondo).arg(c)));
    }
    // confirmed with them still empty: refused, each box red, its word
    // still there and read on the red
    d->SSCheck1(4)->setChecked(true);
    QTest::mouseClick(d->SSCommand1(0), Qt::LeftButton);
    QVERIFY(supporto::Assestato());
    QVERIFY(!amb.boxes.isEmpty());
    for (QLineEdit* t : vuote) {
        QVERIFY(Rosso(t));
        QCOMPARE(t->placeholderText(), QStringLiteral("obbligatorio"));
        const auto [c, fondo] = leggibile(t);
        QVERIFY2(c >= kContrastoMinimo, qPrintable(QStringLiteral("%1 refused, on %2: %3:1").arg(t->objectName(), fondo).arg(c)));
    }
}

void TestConfigurazione::aperturaDalleImpostazioni()
{
    AmbienteConfigurazione amb;
    amb.avvia({QStringLiteral("PercorsoImmagini=") + amb.immagini, QStringLiteral("[UTENTE]"),
               QStringLiteral("RagioneSociale=Da Gino"), QStringLiteral("Cap=20100"),
               QStringLiteral("[PREFERENZE]"), QStringLiteral("DivisaAttuale= eur"),
               QStringLiteral("DivisaBase=eur"), QStringLiteral("DivisaControvalore=XYZ"),
               QStringLiteral("UM=1"), QStringLiteral("Fisso=1"), QStringLiteral("ValoriNutri=0"),
               QStringLiteral("DoruVaze=30,5"), QStringLiteral("Lingua=English"),
               QStringLiteral("BarraStato=-1"), QStringLiteral("Wizard=-1"),
               QStringLiteral("[SUGGERIMENTI]"), QStringLiteral("Visualizza=0")});
    auto d = Apri();

    QCOMPARE(d->txt1(0)->text(), QStringLiteral("Da Gino"));
    QCOMPARE(d->txt1(3)->text(), QStringLiteral("20100"));
    QCOMPARE(d->txt2(0)->text(), amb.immagini);
    QCOMPARE(d->txt2(2)->text(), QStringLiteral("30,5"));
    QVERIFY(d->SSCheck1(2)->isChecked());
    QVERIFY(d->SSCheck1(6)->isChecked());
    QVERIFY(!d->SSCheck1(1)->isChecked());
    QVERIFY(!d->SSCheck1(5)->isChecked());
    QVERIFY(d->SSOption1(1)->isChecked() && !d->SSOption1(0)->isChecked());
    QVERIFY(d->SSOption2(1)->isChecked());
    QVERIFY(d->SSOption3(0)->isChecked());
    // A code stored in small letters and with a blank finds its currency; a
    // code of no currency selects nothing.
    QCOMPARE(d->CmbBase()->SelectedCode(), QStringLiteral("EUR"));
    QCOMPARE(d->LblDivisa()->text(), QStringLiteral("Euro"));
    QCOMPARE(d->CmbControvalore()->ListIndex(), -1);
    QCOMPARE(d->CmbLingua()->currentText(), QStringLiteral("English"));
    QCOMPARE(d->BandieraMostrata(), QStringLiteral("Inglese"));
    QVERIFY(!d->SSCommand1(0)->isEnabled());
}

void TestConfigurazione::opzioneNonValida()
{
    AmbienteConfigurazione amb;
    amb.avvia({QStringLiteral("[PREFERENZE]"), QStringLiteral("UM=3"), QStringLiteral("DivisaBase=EUR")});
    auto d = Apri();
    // An option the program never writes reads as its default, as an absent
    // key does: the dialog shows it chosen, and everything after it, with
    // no box.
    QVERIFY(!amb.boxCon(QStringLiteral("#025")));
    QVERIFY(d->SSOption1(0)->isChecked() && !d->SSOption1(1)->isChecked());
    QCOMPARE(d->CmbBase()->SelectedCode(), QStringLiteral("EUR"));
}

void TestConfigurazione::tasti_data()
{
    QTest::addColumn<QString>("casella");
    QTest::addColumn<QString>("prima");
    QTest::addColumn<bool>("tuttoSelezionato");
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("dopo");
    QTest::addColumn<int>("messaggio");   // the box that says why a key was refused, 0 none

    QTest::newRow("company name refuses à over its whole text")
        << "txt1_0" << "Trattoria" << true << QStringLiteral("\u00e0") << "" << 0;
    QTest::newRow("company name replaced by a letter") << "txt1_0" << "Trattoria" << true << "a" << "a" << 0;
    QTest::newRow("company name refuses à at its end")
        << "txt1_0" << "Trattori" << false << QStringLiteral("a\u00e0") << "Trattoria" << 0;
    QTest::newRow("surname takes à") << "txt1_1" << "" << true << QStringLiteral("Niccol\u00f2")
                                     << QStringLiteral("Niccol\u00f2") << 0;
    QTest::newRow("food cost takes a comma") << "txt2_2" << "" << true << "12,5" << "12,5" << 0;
    QTest::newRow("food cost: a point is the decimal comma") << "txt2_2" << "" << true << "12.5" << "12,5" << 0;
    // with the whole entry: the figure before it given back
    QTest::newRow("food cost refuses a second comma") << "txt2_2" << "30" << true << "1,2,3" << "30" << 959;
    QTest::newRow("food cost refuses signs and letters") << "txt2_2" << "" << true << "-3e" << "3" << 0;
    QTest::newRow("folders take any character") << "txt2_0" << "" << true << "/a.b-c" << "/a.b-c" << 0;
}

void TestConfigurazione::tasti()
{
    QFETCH(QString, casella);
    QFETCH(QString, prima);
    QFETCH(bool, tuttoSelezionato);
    QFETCH(QString, digitato);
    QFETCH(QString, dopo);
    QFETCH(int, messaggio);

    AmbienteConfigurazione amb;
    amb.avvia();
    auto d = Apri();
    auto* c = d->findChild<QLineEdit*>(casella);
    QVERIFY(c);
    c->setText(prima);
    if (tuttoSelezionato)
        c->selectAll();
    else
        c->end(false);
    Digita(c, digitato);
    QCOMPARE(c->text(), dopo);
    QCOMPARE(amb.boxCon(RifiutoSeparatore(959, CasellaNumero::NomeCasella(c))), messaggio == 959);
}

void TestConfigurazione::invioPassaAlCampoSeguente()
{
    AmbienteConfigurazione amb;
    amb.avvia();
    auto d = Apri();
    QApplication::setActiveWindow(d.get());
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    d->txt1(0)->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(d->txt1(0)->hasFocus(), supporto::Attesa());
    d->txt1(0)->setText(QStringLiteral("Da Gino"));
    QTest::keyClick(d->txt1(0), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(d->txt1(1)->hasFocus(), supporto::Attesa());
    QCOMPARE(d->txt1(0)->text(), QStringLiteral("Da Gino"));
    QVERIFY(d->isVisible());
    // The focused box is yellow, and white again once left.
    QCOMPARE(d->txt1(1)->palette().color(QPalette::Base), QColor(255, 255, 0));
    QCOMPARE(d->txt1(0)->palette().color(QPalette::Base), QColor(255, 255, 255));
}

void TestConfigurazione::regolaCartella_data()
{
    QTest::addColumn<QString>("casella");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("dopo");

    QTest::newRow("photo folder gets its separator") << "txt2_0" << "/srv/Foto" << "/srv/Foto/";
    QTest::newRow("second backup folder") << "txt2_1" << "/media/chiavetta" << "/media/chiavetta/";
    QTest::newRow("exchange folder") << "txt2_3" << "/srv/scambio" << "/srv/scambio/";
    QTest::newRow("already ends with one") << "txt2_0" << "/srv/Foto/" << "/srv/Foto/";
    QTest::newRow("a drive root") << "txt2_3" << "A:\\" << "A:\\";
    QTest::newRow("empty") << "txt2_0" << "" << "";
    QTest::newRow("blanks") << "txt2_1" << "   " << "   ";
    QTest::newRow("the food cost is no folder") << "txt2_2" << "30" << "30";
}

void TestConfigurazione::regolaCartella()
{
    QFETCH(QString, casella);
    QFETCH(QString, testo);
    QFETCH(QString, dopo);

    AmbienteConfigurazione amb;
    amb.avvia();
    auto d = Apri();
    auto* c = d->findChild<QLineEdit*>(casella);
    c->setText(testo);
    PerdeFuoco(c);
    QCOMPARE(c->text(), dopo);
}

void TestConfigurazione::lingueEBandiere()
{
    AmbienteConfigurazione amb;
    amb.avvia();
    auto d = Apri();
    d->CmbLingua()->setCurrentIndex(d->CmbLingua()->findText(QStringLiteral("English")));
    QCOMPARE(d->BandieraMostrata(), QStringLiteral("Inglese"));
    QVERIFY(d->SSCommand1(0)->isEnabled());
    d->CmbLingua()->setCurrentIndex(d->CmbLingua()->findText(QStringLiteral("Italiano")));
    QCOMPARE(d->BandieraMostrata(), QStringLiteral("Italiano"));

    // Language columns named in Italian or in their own language find their
    // flag; any other name shows the Italian one.
    QCOMPARE(Configurazione::BandieraLingua(QStringLiteral(" inglese ")), QStringLiteral("Inglese"));
    QCOMPARE(Configurazione::BandieraLingua(QStringLiteral("Deutsch")), QStringLiteral("Tedesco"));
    QCOMPARE(Configurazione::BandieraLingua(QStringLiteral("Fran\u00e7ais")), QStringLiteral("Francese"));
    QCOMPARE(Configurazione::BandieraLingua(QStringLiteral("Spagnolo")), QStringLiteral("Spagnolo"));
    QCOMPARE(Configurazione::BandieraLingua(QStringLiteral("Klingon")), QStringLiteral("Italiano"));
}

void TestConfigurazione::salvataggioERilettura()
{
    AmbienteConfigurazione amb;
    amb.avvia(kValute);
    G().DB.Execute(QStringLiteral("INSERT INTO Prodotti (Descrizione, Prezzo) VALUES ('Farina', 0.9)"));
    auto d = Apri();
    Compila(*d, amb);
    d->txt1(0)->setText(QStringLiteral("  Trattoria da Gino"));
    // the food cost pasted as a keypad writes it: one figure, 12,5
    QGuiApplication::clipboard()->setText(QStringLiteral("12.5"));
    d->txt2(2)->clear();
    QTest::keyClick(d->txt2(2), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(d->txt2(2)->text(), QStringLiteral("12,5"));
    const bool spunte[] = {false, true, false, true, false, false, true, false};
    for (int i = 0; i <= 7; ++i)
        d->SSCheck1(i)->setChecked(spunte[i]);
    d->SSOption1(1)->setChecked(true);
    d->SSOption2(1)->setChecked(true);
    d->SSOption3(1)->setChecked(true);
    Scegli(d->CmbControvalore(), QStringLiteral("GBP"));
    QVERIFY(d->SSCommand1(0)->isEnabled());
    d->SSCommand1(0)->click();

    QCOMPARE(amb.boxes.size(), 1);   // only the question
    QCOMPARE(amb.boxes[0].testo, TestoMessaggio(13));

    // The settings file, key by key.
    QCOMPARE(amb.chiave("UTENTE", "RagioneSociale"), QStringLiteral("Trattoria da Gino"));
    QCOMPARE(amb.chiave("UTENTE", "Provincia"), QStringLiteral("MI"));
    QCOMPARE(amb.chiave("PERCORSI", "PercorsoImmagini"), amb.immagini);
    QCOMPARE(amb.chiave("PERCORSI", "AltroBackup"), QString());
    QCOMPARE(amb.chiave("PREFERENZE", "BarraStrumenti"), QStringLiteral("-1"));
    QCOMPARE(amb.chiave("PREFERENZE", "BarraStato"), QStringLiteral("0"));
    QCOMPARE(amb.chiave("PREFERENZE", "UM"), QStringLiteral("1"));
    QCOMPARE(amb.chiave("PREFERENZE", "CaricaRicette"), QStringLiteral("-1"));
    QCOMPARE(amb.chiave("PREFERENZE", "Tips"), QStringLiteral("0"));
    QCOMPARE(amb.chiave("PREFERENZE", "UsaScarto"), QStringLiteral("0"));
    QCOMPARE(amb.chiave("PREFERENZE", "DoruVaze"), QStringLiteral("12,5"));
    QCOMPARE(amb.chiave("PREFERENZE", "Wizard"), QStringLiteral("-1"));
    QCOMPARE(amb.chiave("PREFERENZE", "WizardMenu"), QStringLiteral("0"));
    QCOMPARE(amb.chiave("PREFERENZE", "DivisaAttuale"), QStringLiteral("EUR"));
    QCOMPARE(amb.chiave("PREFERENZE", "DivisaBase"), QStringLiteral("EUR"));
    QCOMPARE(amb.chiave("PREFERENZE", "Lingua"), QStringLiteral("Italiano"));
    QCOMPARE(amb.chiave("PREFERENZE", "Fisso"), QStringLiteral("1"));
    QCOMPARE(amb.chiave("PREFERENZE", "ValoriNutri"), QStringLiteral("1"));
    QCOMPARE(amb.chiave("PREFERENZE", "DecBase"), QStringLiteral("2"));
    QCOMPARE(amb.chiave("PREFERENZE", "DivisaControvalore"), QStringLiteral("GBP"));
    QCOMPARE(amb.chiave("PREFERENZE", "DecControvalore"), QStringLiteral("2"));
    QCOMPARE(amb.chiave("SUGGERIMENTI", "Visualizza"), QStringLiteral("0"));
    QCOMPARE(amb.chiave("PREFERENZE", "Nascondi"), QStringLiteral("<assente>"));

    // Table Utente keeps the name as typed, and the program reads it back.
    QCOMPARE(amb.valore("SELECT RagioneSociale FROM Utente").toString(), QStringLiteral("  Trattoria da Gino"));
    QCOMPARE(amb.valore("SELECT COUNT(*) FROM Utente").toInt(), 1);
    const RecordImpostazioni& r = G().Impostazioni;
    QCOMPARE(r.RagioneSociale, QStringLiteral("  Trattoria da Gino"));
    QCOMPARE(r.UM, qint16(1));
    QCOMPARE(r.DoruVaze, 12.5);
    QCOMPARE(r.DivisaControvalore, QStringLiteral("GBP"));

    // The counter-value factor and the report support row follow; nothing
    // was converted.
    QCOMPARE(G().FattoreCambio, 0.85);
    QCOMPARE(amb.valore("SELECT DoruVaze FROM _AppoggioCambi").toDouble(), 12.5);
    QCOMPARE(amb.valore("SELECT val_base FROM _AppoggioCambi").toString(), QStringLiteral("EUR"));
    QCOMPARE(amb.valore("SELECT val_controvalore FROM _AppoggioCambi").toString(), QStringLiteral("GBP"));
    QCOMPARE(amb.valore("SELECT cambio FROM _AppoggioCambi").toDouble(), 0.85);
    QCOMPARE(amb.valore("SELECT Prezzo FROM Prodotti WHERE Descrizione = 'Farina'").toDouble(), 0.9);
    QCOMPARE(G().MascheraBase, QStringLiteral(".00"));

    // After start-up the dialog stays open, clean, with Conferma off.
    QVERIFY(d->isVisible());
    QVERIFY(!d->SSCommand1(0)->isEnabled());
    QVERIFY(!StatoDialogoConfigurazione().DatiModificati);
    QCOMPARE(StatoDialogoConfigurazione().EsitoConfigurazione, 0);
    QCOMPARE(d->LblDivisa()->text(), QStringLiteral("Euro"));   // as listed, not in capitals

    // Uscita now closes without a question.
    d->SSCommand1(1)->click();
    QVERIFY(!d->isVisible());
    QCOMPARE(amb.boxes.size(), 1);
    QCOMPARE(StatoDialogoConfigurazione().EsitoConfigurazione, 1);

    // A new dialog shows what was saved.
    auto di = Apri();
    QCOMPARE(di->txt1(0)->text(), QStringLiteral("  Trattoria da Gino"));
    QCOMPARE(di->txt2(2)->text(), QStringLiteral("12,5"));
    QCOMPARE(di->CmbControvalore()->SelectedCode(), QStringLiteral("GBP"));
    for (int i = 0; i <= 7; ++i)
        QCOMPARE(di->SSCheck1(i)->isChecked(), spunte[i]);
    QVERIFY(di->SSOption1(1)->isChecked());
    QVERIFY(di->SSOption2(1)->isChecked());
    QVERIFY(di->SSOption3(1)->isChecked());
}

void TestConfigurazione::datiMancanti_data()
{
    QTest::addColumn<QString>("casella");
    QTest::addColumn<QString>("valore");
    QTest::addColumn<bool>("salvato");
    QTest::addColumn<bool>("cartellaMancante");
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("tabInterno");
    QTest::addColumn<QString>("nominato");   // the field a refusal names, before any question

    QTest::newRow("blank company name") << "txt1_0" << "   " << false << false << 0 << 0 << "Ragione sociale";
    QTest::newRow("empty postcode") << "txt1_3" << "" << false << false << 0 << 0 << "C.A.P.";
    QTest::newRow("empty address") << "txt1_2" << "" << false << false << 0 << 0 << "Indirizzo";
    QTest::newRow("empty photo folder") << "txt2_0" << "" << false << false << 1 << 0
                                        << "Percorso di archiviazione fotografie";
    QTest::newRow("missing photo folder") << "txt2_0" << "/nessuna/cartella/Foto/" << false << true << 1 << 0 << "";
    QTest::newRow("missing second backup folder") << "txt2_1" << "/nessuna/cartella/" << false << true << 1 << 0
                                                  << "";
    QTest::newRow("missing exchange folder") << "txt2_3" << "/nessuna/cartella/" << false << true << 1 << 0 << "";
    QTest::newRow("a drive root for the exchange") << "txt2_3" << "A:\\" << true << false << 0 << 0 << "";
    // as the exchange reads it: never a folder made where the program started
    QTest::newRow("a lower-case drive root for the exchange") << "txt2_3" << "a:\\" << true << false << 0 << 0 << "";
}

// A field left empty is refused first, naming it, with no save question; a
// folder that does not exist is offered for creation (declined here) only
// after the save question, and that offer is the only box after it. A
// refusal brings the page of the red field to the front.
void TestConfigurazione::datiMancanti()
{
    QFETCH(QString, casella);
    QFETCH(QString, valore);
    QFETCH(bool, salvato);
    QFETCH(bool, cartellaMancante);
    QFETCH(int, tab);
    QFETCH(int, tabInterno);
    QFETCH(QString, nominato);

    AmbienteConfigurazione amb;
    amb.avvia(kValute);
    auto d = Apri();
    Compila(*d, amb);
    auto* c = d->findChild<QLineEdit*>(casella);
    c->setText(valore);
    d->TabStrip1()->setCurrentIndex(casella.startsWith("txt1") ? 1 : 0);
    const QByteArray ini = amb.contenutoIni();
    // Yes to the save question, No to the folder offer; a refused field
    // shows neither.
    if (nominato.isEmpty())
        amb.risposte = {int(vbYes), int(vbNo)};
    d->SSCommand1(0)->click();

    if (!nominato.isEmpty()) {
        QCOMPARE(amb.testi(), QStringList{TestoMessaggio(2) + QLatin1Char('\n') + nominato});
        QCOMPARE(amb.boxes.first().stile & 7, 0);   // a refusal, not a question
        QCOMPARE(d->focusWidget(), c);
    } else {
        QVERIFY(!amb.boxes.isEmpty());
        QCOMPARE(amb.boxes.first().testo, TestoMessaggio(13));
        QCOMPARE(amb.boxes.size(), cartellaMancante ? 2 : 1);
    }
    QVERIFY(!amb.boxCon(TestoMessaggio(14)));
    QCOMPARE(amb.boxCon(TestoMessaggio(675) + QLatin1Char('\n') + QDir::toNativeSeparators(valore.trimmed())),
             cartellaMancante);
    QCOMPARE(Rosso(c), !salvato);
    QVERIFY(!Rosso(d->txt1(1)));
    QCOMPARE(amb.contenutoIni() == ini, !salvato);
    QCOMPARE(amb.valore("SELECT RagioneSociale FROM Utente").toString().isEmpty(), !salvato);
    QVERIFY(d->isVisible());
    QCOMPARE(d->SSCommand1(0)->isEnabled(), !salvato);
    if (!salvato) {
        QCOMPARE(d->PrimoCampoErrato(), c);
        QCOMPARE(d->TabStrip1()->currentIndex(), tab);
        if (tab == 1)
            QCOMPARE(d->SSTab1()->currentIndex(), tabInterno);
        QVERIFY(c->isEnabled());
    }
}

// The refusal names the field as its label reads in the language in use.
void TestConfigurazione::campoNominatoNellaLingua()
{
    AmbienteConfigurazione amb;
    amb.avvia(kValute);
    G().Impostazioni.Lingua = QStringLiteral("English");
    CaricaMessaggi();
    ImpostaLingua();
    auto d = Apri();
    Compila(*d, amb);
    d->txt1(3)->clear();
    d->txt1(0)->clear();
    d->SSCommand1(0)->click();
    QCOMPARE(amb.testi(), QStringList{TestoMessaggio(2) + QStringLiteral("\nCompany name")});
    QVERIFY(TestoMessaggio(2).startsWith(QStringLiteral("A required")));
    QCOMPARE(d->focusWidget(), d->txt1(0));
    QVERIFY(Rosso(d->txt1(3)));

    amb.boxes.clear();
    d->txt1(0)->setText(QStringLiteral("Da Gino"));
    d->SSCommand1(0)->click();
    QCOMPARE(amb.testi(), QStringList{TestoMessaggio(2) + QStringLiteral("\nPostcode")});
    G().Impostazioni.Lingua = QStringLiteral("Italiano");
    CaricaMessaggi();
    ImpostaLingua();
}

// A folder that does not exist, made on request; the save then goes on.
// With the company data wanting no folder question comes before them.
void TestConfigurazione::cartellaCreata()
{
    AmbienteConfigurazione amb;
    amb.avvia(kValute);
    auto d = Apri();
    Compila(*d, amb);
    const QString nuova = amb.percorso(QStringLiteral("Nuove/Foto/"));
    d->txt2(0)->setText(nuova);
    d->txt1(2)->clear();
    d->SSCommand1(0)->click();
    QVERIFY(!amb.boxCon(TestoMessaggio(675)));
    QCOMPARE(amb.testi(), QStringList{TestoMessaggio(2) + QStringLiteral("\nIndirizzo")});
    QVERIFY(!QFileInfo(nuova).isDir());
    QCOMPARE(d->PrimoCampoErrato(), d->txt1(2));
    QCOMPARE(d->TabStrip1()->currentIndex(), 0);

    amb.boxes.clear();
    d->txt1(2)->setText(QStringLiteral("Via Roma 1"));
    amb.risposte = {int(vbYes), int(vbYes)};
    d->SSCommand1(0)->click();
    QVERIFY(amb.boxCon(TestoMessaggio(675)));
    QVERIFY(QFileInfo(nuova).isDir());
    QCOMPARE(amb.chiave("PERCORSI", "PercorsoImmagini"), nuova);
}

// The folder button fills the box with the folder picked (a folder ends
// with its separator); nothing picked leaves it.
void TestConfigurazione::sceltaCartella()
{
    AmbienteConfigurazione amb;
    amb.avvia(kValute);
    auto d = Apri();
    QString titolo, partenza;
    QString risposta = amb.immagini;
    Configurazione::SceltaCartella() = [&](QWidget*, const QString& t, const QString& p) {
        titolo = t;
        partenza = p;
        return risposta;
    };
    d->txt2(1)->setText(amb.percorso(QStringLiteral("Foto/manca/ancora/")));
    d->findChild<QToolButton*>(QStringLiteral("cmdCartella_1"))->click();
    QCOMPARE(d->txt2(1)->text(), amb.immagini);
    QCOMPARE(QDir(partenza), QDir(amb.immagini));   // the nearest folder that exists
    QVERIFY(!titolo.isEmpty());
    QVERIFY(d->SSCommand1(0)->isEnabled());

    risposta.clear();
    d->findChild<QToolButton*>(QStringLiteral("cmdCartella_0"))->click();
    QCOMPARE(d->txt2(0)->text(), amb.archivi + QStringLiteral("Foto/"));
    Configurazione::SceltaCartella() = nullptr;
}

// Shown over the main window it stands in its middle, not at its top left.
void TestConfigurazione::centrata()
{
    AmbienteConfigurazione amb;
    amb.avvia(kValute);
    QWidget principale;
    principale.setGeometry(200, 150, 1000, 800);
    principale.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principale));
    Configurazione d(&principale);
    d.show();
    const QPoint scarto = d.frameGeometry().center() - principale.frameGeometry().center();
    QVERIFY2(scarto.manhattanLength() <= 4, qPrintable(QStringLiteral("%1,%2").arg(scarto.x()).arg(scarto.y())));
}

// Escape is the Uscita button: it closes (asking first when something was
// edited after start-up).
void TestConfigurazione::escChiude()
{
    AmbienteConfigurazione amb;
    amb.avvia(kValute);
    auto d = Apri();
    QTest::keyClick(d.get(), Qt::Key_Escape);
    QVERIFY(!d->isVisible());
    QCOMPARE(StatoDialogoConfigurazione().EsitoConfigurazione, 1);

    auto e = Apri();
    Compila(*e, amb);
    amb.risposte = {int(vbCancel)};
    QTest::keyClick(e.get(), Qt::Key_Escape);
    QVERIFY(amb.boxCon(TestoMessaggio(15)));
    QVERIFY(e->isVisible());
}

// Currency names follow the language, also in an open dialog, with the
// choices kept.
void TestConfigurazione::valuteNellaLingua()
{
    AmbienteConfigurazione amb;
    amb.avvia(kValute);
    ImpostaLingua();
    auto d = Apri();
    QCOMPARE(widgets::itemDisplay(d->CmbBase()->Text()).trimmed(), QStringLiteral("Euro"));
    Scegli(d->CmbControvalore(), QStringLiteral("USD"));
    QCOMPARE(widgets::itemDisplay(d->CmbControvalore()->Text()).trimmed(), QStringLiteral("Dollaro statunitense"));
    const bool modificato = StatoDialogoConfigurazione().DatiModificati;

    G().Impostazioni.Lingua = QStringLiteral("English");
    ImpostaLingua();
    QCOMPARE(widgets::itemDisplay(d->CmbControvalore()->Text()).trimmed(), QStringLiteral("US dollar"));
    QCOMPARE(d->CmbControvalore()->Code(d->CmbControvalore()->ListIndex()), QStringLiteral("USD"));
    QCOMPARE(d->CmbBase()->Code(d->CmbBase()->ListIndex()), QStringLiteral("EUR"));
    QCOMPARE(d->LblDivisa()->text(), QStringLiteral("Euro"));
    QCOMPARE(StatoDialogoConfigurazione().DatiModificati, modificato);
    auto e = Apri();
    Scegli(e->CmbBase(), QStringLiteral("GBP"));
    QCOMPARE(widgets::itemDisplay(e->CmbBase()->Text()).trimmed(), QStringLiteral("Pound sterling"));

    G().Impostazioni.Lingua = QStringLiteral("Italiano");
    ImpostaLingua();
    QCOMPARE(widgets::itemDisplay(e->CmbBase()->Text()).trimmed(), QStringLiteral("Sterlina britannica"));
}

void TestConfigurazione::valuteOFoodCostMancanti_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("controvalore");
    QTest::addColumn<QString>("foodCost");
    QTest::addColumn<QString>("spiegazione");
    QTest::addColumn<int>("pagina");

    QTest::newRow("no base currency") << "" << "USD" << "30" << "lblValutaMancante" << 1;
    QTest::newRow("no counter-value currency") << "EUR" << "" << "30" << "lblValutaMancante" << 1;
    QTest::newRow("food cost no number") << "EUR" << "USD" << "1,2,3" << "lblFoodCostErrato" << 0;
    QTest::newRow("food cost beyond the whole price") << "EUR" << "USD" << "150" << "lblFoodCostErrato" << 0;
}

void TestConfigurazione::valuteOFoodCostMancanti()
{
    QFETCH(QString, base);
    QFETCH(QString, controvalore);
    QFETCH(QString, foodCost);
    QFETCH(QString, spiegazione);
    QFETCH(int, pagina);

    AmbienteConfigurazione amb;
    amb.avvia({QStringLiteral("[PREFERENZE]"), QStringLiteral("DivisaAttuale=EUR"),
               QStringLiteral("DivisaBase=") + base, QStringLiteral("DivisaControvalore=") + controvalore});
    auto d = Apri();
    Compila(*d, amb);
    // as the cook puts it in; a text no key makes, as the program writes it
    d->txt2(2)->clear();
    d->txt2(2)->insert(foodCost);
    if (d->txt2(2)->text() != foodCost)
        d->txt2(2)->setText(foodCost);
    const QByteArray ini = amb.contenutoIni();
    d->SSCommand1(0)->click();

    // Refused before anything is written, with a box that says why, on the
    // page that holds the value.
    const QString testo = d->findChild<QLabel*>(spiegazione)->text();
    QVERIFY(!testo.isEmpty());
    QCOMPARE(amb.testi(), QStringList{testo});   // refused before the save question
    QCOMPARE(amb.boxes.last().stile, 48);
    QCOMPARE(amb.contenutoIni(), ini);
    QVERIFY(amb.valore("SELECT RagioneSociale FROM Utente").toString().isEmpty());
    QCOMPARE(d->TabStrip1()->currentIndex(), 1);
    QCOMPARE(d->SSTab1()->currentIndex(), pagina);
    QCOMPARE(Rosso(d->CmbBase()), base.isEmpty());
    QCOMPARE(Rosso(d->CmbControvalore()), controvalore.isEmpty());
    QCOMPARE(Rosso(d->txt2(2)), spiegazione == QLatin1String("lblFoodCostErrato"));
    QVERIFY(d->isVisible());
}

void TestConfigurazione::cambioDivisaBaseUnaVolta()
{
    AmbienteConfigurazione amb;
    amb.avvia(kValute);
    G().DB.Execute(QStringLiteral("INSERT INTO Prodotti (Descrizione, Prezzo, PrezzoV) VALUES ('Burro', 10, 20)"));
    G().DB.Execute(QStringLiteral("INSERT INTO Ricette (Descrizione, CostoPorzione) VALUES ('Risotto', 4)"));
    auto d = Apri();
    Compila(*d, amb);
    Scegli(d->CmbBase(), QStringLiteral("USD"));
    d->SSCommand1(0)->click();

    QVERIFY(amb.boxCon(TestoMessaggio(111)));   // the amounts will be converted
    QCOMPARE(amb.valore("SELECT Prezzo FROM Prodotti").toDouble(), 10.8);
    QCOMPARE(amb.valore("SELECT PrezzoV FROM Prodotti").toDouble(), 21.6);
    QCOMPARE(amb.valore("SELECT CostoPorzione FROM Ricette").toDouble(), 4.32);
    QCOMPARE(amb.chiave("PREFERENZE", "DivisaAttuale"), QStringLiteral("USD"));
    QCOMPARE(amb.chiave("PREFERENZE", "DivisaBase"), QStringLiteral("USD"));
    QCOMPARE(d->LblDivisa()->text(), QStringLiteral("Dollaro statunitense"));
    QCOMPARE(StatoDialogoConfigurazione().FattoreConversione, 0.0);
    // Base and counter-value are now the same currency.
    QCOMPARE(G().FattoreCambio, 1.0);

    // Confirming again converts nothing more.
    amb.boxes.clear();
    d->txt1(1)->setText(QStringLiteral("Bianchi Anna"));
    d->SSCommand1(0)->click();
    QVERIFY(!amb.boxCon(TestoMessaggio(111)));
    QCOMPARE(amb.chiave("UTENTE", "CognomeNome"), QStringLiteral("Bianchi Anna"));
    QCOMPARE(amb.valore("SELECT Prezzo FROM Prodotti").toDouble(), 10.8);
    QCOMPARE(amb.valore("SELECT CostoPorzione FROM Ricette").toDouble(), 4.32);
}

// A recipe's, a menu's or a quote's figure that the rate (EUR to USD,
// 1,08) would carry beyond the largest figure its box takes refuses the
// whole change in words naming the record, its figure and what it would
// become: no row of any table changes and the currency stays. Once the
// figure is mended the same change converts every figure.
void TestConfigurazione::cambioDivisaOltreLaCasella_data()
{
    QTest::addColumn<QString>("tabella");
    QTest::addColumn<QString>("colonna");
    QTest::addColumn<QString>("casella");   // the figure, named by its box's caption
    QTest::newRow("recipe price per kilo") << "Ricette" << "PrezzoV" << "Prezzo vendita Kg";
    QTest::newRow("recipe price per portion") << "Ricette" << "PrezzoVPorzione" << "Prezzo vend. a la carte";
    QTest::newRow("menu price") << "Menu" << "PrezzoVMenu" << "Prezzo di vendita del menu";
    QTest::newRow("quote cost per cover") << "Preventivi" << "CostoCoperto" << "Prezzo vendita finale coperto";
    // a menu line's price is corrected on its menu's card: the menu is named
    QTest::newRow("price of a menu line") << "Menu_Ricette" << "Importo" << "Costo";
}

void TestConfigurazione::cambioDivisaOltreLaCasella()
{
    QFETCH(QString, tabella);
    QFETCH(QString, colonna);
    QFETCH(QString, casella);
    AmbienteConfigurazione amb;
    amb.avvia(kValute);
    G().DB.Execute(QStringLiteral("INSERT INTO Ricette (Descrizione, PrezzoV, PrezzoVPorzione) "
                                  "VALUES ('Torta nuziale', 20, 4)"));
    G().DB.Execute(QStringLiteral("INSERT INTO Menu (Descrizione, PrezzoVMenu) VALUES ('Gala d''inverno', 60)"));
    G().DB.Execute(QStringLiteral("INSERT INTO Preventivi (Descrizione, CostoCoperto) VALUES ('Nozze Ferretti', 45)"));
    G().DB.Execute(QStringLiteral("INSERT INTO Menu_Ricette (Id_Menu, Tipo, Descrizione, Importo) "
                                  "SELECT Id_Menu, 'P', 'Burro', 9 FROM Menu"));
    const bool riga = tabella == QLatin1String("Menu_Ricette");
    // the record named: a menu line's menu
    const QString scheda = riga ? QStringLiteral("Menu") : tabella;
    const QString chiave = scheda == QLatin1String("Ricette") ? QStringLiteral("Id_Ricetta")
                         : scheda == QLatin1String("Menu")    ? QStringLiteral("Id_Menu")
                                                              : QStringLiteral("Id_Preventivo");
    G().DB.Execute(QStringLiteral("UPDATE [%1] SET [%2] = 950000000").arg(tabella, colonna));
    const QString nome = amb.valore(QStringLiteral("SELECT Descrizione FROM [%1]").arg(scheda)).toString();
    const qint64 id = amb.valore(QStringLiteral("SELECT [%1] FROM [%2]").arg(chiave, scheda)).toLongLong();
    const supporto::ArchivioIntero prima = supporto::FotoArchivio();

    auto d = Apri();
    Compila(*d, amb);
    Scegli(d->CmbBase(), QStringLiteral("USD"));
    d->SSCommand1(0)->click();

    QStringList testi;
    for (const auto& b : amb.boxes)
        testi << b.testo;
    const QString atteso = TestoMessaggio(1067).arg(casella,
                                                    QStringLiteral("%1«%2» (numero %3)")
                                                        .arg(scheda == QLatin1String("Ricette") ? QStringLiteral("della ricetta ")
                                                             : scheda == QLatin1String("Menu")  ? QStringLiteral("del menu ")
                                                                                                 : QStringLiteral("del preventivo "),
                                                             nome)
                                                        .arg(id),
                                                    QStringLiteral("950.000.000,00"), QStringLiteral("1.026.000.000,00"),
                                                    QStringLiteral("999.999.999"));
    QVERIFY2(testi.contains(atteso), qPrintable(testi.join(QStringLiteral("\n--\n"))));
    QVERIFY(supporto::DifferenzeArchivio(prima, supporto::FotoArchivio()).isEmpty());
    QCOMPARE(amb.chiave("PREFERENZE", "DivisaBase"), QStringLiteral("EUR"));
    QCOMPARE(d->LblDivisa()->text(), QStringLiteral("Euro"));
    QVERIFY(d->isVisible());

    // mended within the box: the same change converts every figure
    G().DB.Execute(QStringLiteral("UPDATE [%1] SET [%2] = 900000000").arg(tabella, colonna));
    amb.boxes.clear();
    d->SSCommand1(0)->click();
    QCOMPARE(amb.chiave("PREFERENZE", "DivisaBase"), QStringLiteral("USD"));
    QCOMPARE(amb.valore(QStringLiteral("SELECT [%1] FROM [%2]").arg(colonna, tabella)).toDouble(), 972000000.0);
    const struct { const char* tabella; const char* colonna; double prima; } figure[] = {
        {"Ricette", "PrezzoV", 20}, {"Ricette", "PrezzoVPorzione", 4},
        {"Menu", "PrezzoVMenu", 60}, {"Preventivi", "CostoCoperto", 45}, {"Menu_Ricette", "Importo", 9}};
    for (const auto& f : figure) {
        const bool mendata = tabella == QLatin1String(f.tabella) && colonna == QLatin1String(f.colonna);
        QCOMPARE(amb.valore(QStringLiteral("SELECT [%1] FROM [%2]").arg(QLatin1String(f.colonna), QLatin1String(f.tabella)))
                     .toDouble(),
                 mendata ? 972000000.0 : f.prima * 1.08);
    }
}

void TestConfigurazione::cambioDivisaFallitoSiRipete()
{
    AmbienteConfigurazione amb;
    amb.avvia(kValute);
    G().DB.Execute(QStringLiteral("INSERT INTO Prodotti (Descrizione, Prezzo) VALUES ('Burro', 10)"));
    G().DB.Execute(QStringLiteral("INSERT INTO Movimenti (M_CostoTotale) VALUES (50)"));
    amb.sqlGrezzo("CREATE TEMP TRIGGER Blocco BEFORE UPDATE ON Movimenti "
                  "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    auto d = Apri();
    Compila(*d, amb);
    Scegli(d->CmbBase(), QStringLiteral("USD"));
    d->SSCommand1(0)->click();

    // The failure is shown; the amounts, the settings' currency and the
    // dialog all still say euro, and the factor is gone.
    QVERIFY(amb.boxCon(QStringLiteral("#024")));
    QCOMPARE(amb.valore("SELECT Prezzo FROM Prodotti").toDouble(), 10.0);
    QCOMPARE(amb.valore("SELECT M_CostoTotale FROM Movimenti").toDouble(), 50.0);
    QCOMPARE(amb.chiave("PREFERENZE", "DivisaAttuale"), QStringLiteral("EUR"));
    QCOMPARE(amb.chiave("PREFERENZE", "DivisaBase"), QStringLiteral("EUR"));
    QCOMPARE(G().Impostazioni.DivisaBase, QStringLiteral("EUR"));
    QCOMPARE(d->LblDivisa()->text(), QStringLiteral("Euro"));
    QCOMPARE(StatoDialogoConfigurazione().FattoreConversione, 0.0);
    QVERIFY(d->isVisible());
    QVERIFY(d->SSCommand1(0)->isEnabled());
    QVERIFY(StatoDialogoConfigurazione().DatiModificati);

    // Confirming again once the cause is gone converts, once.
    amb.sqlGrezzo("DROP TRIGGER Blocco");
    amb.boxes.clear();
    d->SSCommand1(0)->click();
    QCOMPARE(amb.contaBox(TestoMessaggio(111)), 1);
    QVERIFY(!amb.boxCon(QStringLiteral("#024")));
    QCOMPARE(amb.valore("SELECT Prezzo FROM Prodotti").toDouble(), 10.8);
    QCOMPARE(amb.valore("SELECT M_CostoTotale FROM Movimenti").toDouble(), 54.0);
    QCOMPARE(amb.chiave("PREFERENZE", "DivisaAttuale"), QStringLiteral("USD"));
}

// A configuration save that changes the base currency, stopped at each of
// its moments as a killed program stops (nothing of the save's own recovery
// runs): after the next start the settings and the archive name the same
// currency, and the amounts are in it.
struct ProgrammaUcciso {};

void TestConfigurazione::salvataggioInterrotto_data()
{
    QTest::addColumn<int>("passo");          // PassoSalvataggio, -1: the save runs to its end
    QTest::addColumn<QString>("valuta");     // the currency of archive and settings afterwards
    using P = PassoSalvataggio;
    QTest::newRow("after the first settings keys") << int(P::ImpostazioniScritte) << "EUR";
    QTest::newRow("after table Utente") << int(P::UtenteScritto) << "EUR";
    QTest::newRow("amounts converted, not committed") << int(P::ImportiConvertiti) << "EUR";
    QTest::newRow("currency recorded, not committed") << int(P::ValutaRegistrata) << "EUR";
    QTest::newRow("committed, keys not written") << int(P::ArchivioConfermato) << "USD";
    QTest::newRow("currency keys written") << int(P::ValutaScritta) << "USD";
    QTest::newRow("settings read again") << int(P::Ricalcolato) << "USD";
    QTest::newRow("not stopped") << -1 << "USD";
}

void TestConfigurazione::salvataggioInterrotto()
{
    QFETCH(int, passo);
    QFETCH(QString, valuta);
    AmbienteConfigurazione amb;
    amb.avvia(kValute);
    G().DB.Execute(QStringLiteral("INSERT INTO Prodotti (Descrizione, Prezzo) VALUES ('Burro', 10)"));
    G().DB.Execute(QStringLiteral("INSERT INTO Ricette (Descrizione, CostoPorzione) VALUES ('Risotto', 4)"));
    StatoDialogoConfigurazione().Interruzione = [passo](PassoSalvataggio p) {
        if (int(p) == passo)
            throw ProgrammaUcciso();
    };
    {
        auto d = Apri();
        Compila(*d, amb);
        Scegli(d->CmbBase(), QStringLiteral("USD"));
        d->SSCommand1(0)->click();
    }
    StatoDialogoConfigurazione() = StatoConfigurazione();

    // The next start: settings read from the file, the archive opened.
    ChiudiArchivio();
    G().Impostazioni = RecordImpostazioni();
    LeggiConfigurazione();
    ApriArchivio();
    AllineaValutaImpostazioni(G().DB);

    QCOMPARE(LeggiValutaArchivio(G().DB).codice, valuta);
    QCOMPARE(G().Impostazioni.DivisaBase, valuta);
    QCOMPARE(G().Impostazioni.DivisaAttuale, valuta);
    QCOMPARE(amb.chiave("PREFERENZE", "DivisaBase"), valuta);
    QCOMPARE(amb.chiave("PREFERENZE", "DivisaAttuale"), valuta);
    const bool convertiti = valuta == QLatin1String("USD");
    QCOMPARE(amb.valore("SELECT Prezzo FROM Prodotti").toDouble(), convertiti ? 10.8 : 10.0);
    QCOMPARE(amb.valore("SELECT CostoPorzione FROM Ricette").toDouble(), convertiti ? 4.32 : 4.0);

    // Saving again with the currency the program now shows converts nothing.
    CaricaMessaggi();
    auto d = Apri();
    Compila(*d, amb);
    Scegli(d->CmbBase(), QStringLiteral("USD"));
    amb.boxes.clear();
    d->SSCommand1(0)->click();
    QVERIFY(!amb.boxCon(QStringLiteral("#02")));
    QCOMPARE(amb.valore("SELECT Prezzo FROM Prodotti").toDouble(), 10.8);
    QCOMPARE(amb.valore("SELECT CostoPorzione FROM Ricette").toDouble(), 4.32);
    QCOMPARE(amb.chiave("PREFERENZE", "DivisaBase"), QStringLiteral("USD"));
    QCOMPARE(LeggiValutaArchivio(G().DB).codice, QStringLiteral("USD"));
}

void TestConfigurazione::fileImpostazioniNonScrivibile_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("lingua");
    for (const char* lingua : supporto::kLingue) {
        QTest::newRow(qPrintable(QStringLiteral("a folder in its place, ") + lingua)) << "cartella" << lingua;
        QTest::newRow(qPrintable(QStringLiteral("read-only, ") + lingua)) << "solalettura" << lingua;
        QTest::newRow(qPrintable(QStringLiteral("just under the largest size, ") + lingua)) << "limite" << lingua;
    }
}

void TestConfigurazione::fileImpostazioniNonScrivibile()
{
    QFETCH(QString, caso);
    QFETCH(QString, lingua);
    AmbienteConfigurazione amb;
    QStringList righe = kValute;
    righe.replaceInStrings(QStringLiteral("Lingua=Italiano"), QStringLiteral("Lingua=") + lingua);
    amb.avvia(righe);
    G().DB.Execute(QStringLiteral("INSERT INTO Prodotti (Descrizione, Prezzo) VALUES ('Burro', 10)"));
    auto d = Apri();
    Compila(*d, amb);
    Scegli(d->CmbBase(), QStringLiteral("USD"));
    d->txt1(1)->setText(QStringLiteral("Bianchi Anna"));
    StatoDialogoConfigurazione().DatiModificati = true;
    const QByteArray prima = amb.contenutoIni();
    QString atteso = TestoMessaggio(610) + QLatin1Char('\n');
    if (caso == QLatin1String("cartella")) {
        // Nothing can replace the settings file: a folder stands in its place.
        QVERIFY(QFile::remove(amb.ini()));
        QVERIFY(QDir().mkpath(amb.ini()));
    } else if (caso == QLatin1String("solalettura")) {
        QVERIFY(QFile(amb.ini()).setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        if (QFileInfo(amb.ini()).isWritable())
            QSKIP("this user writes read-only files (root)");
    } else {
        // Padding another tool left, up to a few bytes below the largest
        // file the program writes: read at every start, never written again.
        QFile f(amb.ini());
        QVERIFY(f.open(QIODevice::Append));
        const qint64 resto = ini::MaxFileSize - f.size() - 20;
        f.write("\n[ALTRO]\nRiempitivo=" + QByteArray(resto - 21, 'x') + '\n');
        f.close();
        QVERIFY(QFileInfo(amb.ini()).size() <= ini::MaxFileSize);
        atteso += TestoMessaggio(996) + QLatin1Char('\n');
    }
    atteso += QDir::toNativeSeparators(amb.ini());
    const QByteArray illeggibile = caso == QLatin1String("cartella") ? QByteArray() : amb.contenutoIni();
    d->SSCommand1(0)->click();

    // Said as the start says it, naming the file (what to do with one
    // grown too large), never as a code; the dialog stays open with its
    // edits, and nothing was converted.
    auto inParole = [&amb] {
        for (const QString& testo : amb.testi())
            QVERIFY2(!testo.contains(QStringLiteral("#0")) && !testo.contains(TestoMessaggio(222)), qPrintable(testo));
    };
    QVERIFY(!amb.boxes.isEmpty());
    QCOMPARE(amb.testi().last(), atteso);
    QCOMPARE(amb.contaBox(TestoMessaggio(610)), 1);
    QVERIFY(TestoMessaggio(610) != TestoMessaggio(996));
    inParole();
    QVERIFY(d->isVisible());
    QCOMPARE(d->txt1(1)->text(), QStringLiteral("Bianchi Anna"));
    QVERIFY(StatoDialogoConfigurazione().DatiModificati);
    QVERIFY(d->SSCommand1(0)->isEnabled());
    QCOMPARE(amb.valore("SELECT Prezzo FROM Prodotti").toDouble(), 10.0);
    QCOMPARE(LeggiValutaArchivio(G().DB).codice, QStringLiteral("EUR"));
    QCOMPARE(G().Impostazioni.DivisaBase, QStringLiteral("EUR"));
    if (!illeggibile.isEmpty())
        QCOMPARE(amb.contenutoIni(), illeggibile);

    // Uscita asks whether to save the edits; Yes says the same again and
    // keeps them, No leaves.
    amb.boxes.clear();
    amb.risposte << vbYes;
    d->SSCommand1(1)->click();
    QVERIFY(!amb.boxes.isEmpty());
    QCOMPARE(amb.testi().first(), ComponiMessaggio(QStringLiteral("014")).testo);
    QCOMPARE(amb.testi().last(), atteso);
    QCOMPARE(amb.contaBox(TestoMessaggio(610)), 1);
    inParole();
    QVERIFY(d->isVisible());
    QCOMPARE(d->txt1(1)->text(), QStringLiteral("Bianchi Anna"));

    // With the file back, the same edits save.
    if (caso == QLatin1String("cartella"))
        QVERIFY(QDir(amb.ini()).removeRecursively());
    QFile::remove(amb.ini());
    QFile f(amb.ini());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(prima);
    f.close();
    amb.boxes.clear();
    d->SSCommand1(0)->click();
    QVERIFY2(!amb.boxCon(TestoMessaggio(610)), qPrintable(amb.testi().join(" | ")));
    QCOMPARE(amb.chiave("UTENTE", "CognomeNome"), QStringLiteral("Bianchi Anna"));
    QCOMPARE(amb.chiave("PREFERENZE", "DivisaBase"), QStringLiteral("USD"));
    QCOMPARE(amb.valore("SELECT Prezzo FROM Prodotti").toDouble(), 10.8);
}

void TestConfigurazione::cambioSenzaTasso_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<QString>("cambio");   // the text before entry 110
    QTest::newRow("Italian") << "Italiano" << "Divisa base attuale (EURO) a Nuova divisa base (YEN GIAPPONESE). ";
    QTest::newRow("English") << "English" << "Current base currency (EURO) to New base currency (JAPANESE YEN). ";
}

namespace {
// The language of a test row, Italian again when the row ends.
struct LinguaDellaRiga {
    explicit LinguaDellaRiga(const QString& lingua)
    {
        G().Impostazioni.Lingua = lingua;
        CaricaMessaggi();
        ImpostaLingua();
    }
    ~LinguaDellaRiga()
    {
        G().Impostazioni.Lingua = QStringLiteral("Italiano");
        ImpostaLingua();
    }
    LinguaDellaRiga(const LinguaDellaRiga&) = delete;
    LinguaDellaRiga& operator=(const LinguaDellaRiga&) = delete;
};
} // namespace

// Without a rate from the old base to the new one nothing changes, and the
// box names both currencies in the language in use.
void TestConfigurazione::cambioSenzaTasso()
{
    QFETCH(QString, lingua);
    QFETCH(QString, cambio);
    AmbienteConfigurazione amb;
    amb.avvia(kValute);
    const LinguaDellaRiga inLingua(lingua);
    G().DB.Execute(QStringLiteral("DELETE FROM [z cambi] WHERE Cod_Valuta_base = 'EUR' AND Cod_Valuta_cambio = 'JPY'"));
    G().DB.Execute(QStringLiteral("INSERT INTO Prodotti (Descrizione, Prezzo) VALUES ('Burro', 10)"));
    auto d = Apri();
    Compila(*d, amb);
    Scegli(d->CmbBase(), QStringLiteral("JPY"));
    const QByteArray ini = amb.contenutoIni();
    d->SSCommand1(0)->click();

    QVERIFY(amb.boxCon(TestoMessaggio(109)));
    QVERIFY2(amb.boxCon(cambio + TestoMessaggio(110)), qPrintable(amb.boxes.last().testo));
    QCOMPARE(amb.boxes.last().stile, 48);
    QCOMPARE(amb.contenutoIni(), ini);
    QCOMPARE(amb.valore("SELECT Prezzo FROM Prodotti").toDouble(), 10.0);
    QVERIFY(amb.valore("SELECT RagioneSociale FROM Utente").toString().isEmpty());
    QVERIFY(d->isVisible());
}

void TestConfigurazione::controvaloreSenzaTasso_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<QString>("cambio");   // the text before entry 113
    QTest::newRow("Italian") << "Italiano" << "Divisa base (EURO) a Controvalore (FRANCO SVIZZERO). ";
    QTest::newRow("English") << "English" << "Base currency (EURO) to Counter-value currency (SWISS FRANC). ";
}

// The box names both currencies in the language in use.
void TestConfigurazione::controvaloreSenzaTasso()
{
    QFETCH(QString, lingua);
    QFETCH(QString, cambio);
    AmbienteConfigurazione amb;
    amb.avvia(kValute);
    const LinguaDellaRiga inLingua(lingua);
    G().FattoreCambio = 1.08;
    G().DB.Execute(QStringLiteral("DELETE FROM [z cambi] WHERE Cod_Valuta_base = 'EUR' AND Cod_Valuta_cambio = 'CHF'"));
    auto d = Apri();
    Compila(*d, amb);
    Scegli(d->CmbControvalore(), QStringLiteral("CHF"));
    d->SSCommand1(0)->click();

    // The save goes on with a counter-value factor of 0.
    QVERIFY(amb.boxCon(TestoMessaggio(109)));
    QVERIFY2(amb.boxCon(cambio + TestoMessaggio(113)), qPrintable(amb.boxes.last().testo));
    QCOMPARE(amb.chiave("PREFERENZE", "DivisaControvalore"), QStringLiteral("CHF"));
    QCOMPARE(G().FattoreCambio, 0.0);
    QCOMPARE(amb.valore("SELECT cambio FROM _AppoggioCambi").toDouble(), 0.0);
    QCOMPARE(amb.valore("SELECT val_controvalore FROM _AppoggioCambi").toString(), QStringLiteral("CHF"));
}

// A rate another tool wrote as text: the box names the table, both
// currencies and what the rate holds, in the language in use; nothing is
// saved and the dialog keeps the choice.
void TestConfigurazione::controvaloreDiTesto()
{
    QFETCH(QString, lingua);
    AmbienteConfigurazione amb;
    amb.avvia(kValute);
    const LinguaDellaRiga inLingua(lingua);
    amb.sqlGrezzo("UPDATE \"z Cambi\" SET Cambio = 'zero virgola nove' "
                  "WHERE Cod_Valuta_base = 'EUR' AND Cod_Valuta_cambio = 'CHF'");
    auto d = Apri();
    Compila(*d, amb);
    Scegli(d->CmbControvalore(), QStringLiteral("CHF"));
    d->SSCommand1(0)->click();

    QVERIFY(!amb.boxes.isEmpty());
    QCOMPARE(amb.testi().last(), TestoMessaggio(998).arg(QStringLiteral("EUR"), QStringLiteral("CHF"),
                                                         QStringLiteral("zero virgola nove")));
    for (const QString& testo : amb.testi())
        QVERIFY2(!testo.contains(QStringLiteral("#0")) && !testo.contains(TestoMessaggio(222)), qPrintable(testo));
    QCOMPARE(amb.chiave("PREFERENZE", "DivisaControvalore"), QStringLiteral("USD"));
    QVERIFY(d->isVisible());
    QCOMPARE(d->CmbControvalore()->Code(d->CmbControvalore()->ListIndex()), QStringLiteral("CHF"));
}

void TestConfigurazione::uscita_data()
{
    QTest::addColumn<bool>("avvioCompletato");
    QTest::addColumn<bool>("modificato");
    QTest::addColumn<int>("risposta");
    QTest::addColumn<bool>("domanda");
    QTest::addColumn<bool>("chiusa");
    QTest::addColumn<bool>("salvata");

    QTest::newRow("nothing edited") << true << false << 0 << false << true << false;
    QTest::newRow("edited, cancel") << true << true << int(vbCancel) << true << false << false;
    QTest::newRow("edited, no") << true << true << int(vbNo) << true << true << false;
    QTest::newRow("edited, yes") << true << true << int(vbYes) << true << true << true;
    QTest::newRow("first run asks nothing") << false << true << 0 << false << true << false;
}

void TestConfigurazione::uscita()
{
    QFETCH(bool, avvioCompletato);
    QFETCH(bool, modificato);
    QFETCH(int, risposta);
    QFETCH(bool, domanda);
    QFETCH(bool, chiusa);
    QFETCH(bool, salvata);

    AmbienteConfigurazione amb;
    amb.avvia(kValute);
    G().AvvioCompletato = avvioCompletato;
    auto d = Apri();
    if (modificato)
        Compila(*d, amb);
    if (risposta)
        amb.risposte << risposta;
    d->SSCommand1(1)->click();

    QCOMPARE(amb.boxCon(TestoMessaggio(15)), domanda);
    QCOMPARE(!d->isVisible(), chiusa);
    QCOMPARE(amb.chiave("UTENTE", "RagioneSociale") == QLatin1String("Trattoria da Gino"), salvata);
    QCOMPARE(StatoDialogoConfigurazione().EsitoConfigurazione, 1);
    if (!chiusa)
        QCOMPARE(d->txt1(0)->text(), QStringLiteral("Trattoria da Gino"));
}

void TestConfigurazione::cambioLingua()
{
    AmbienteConfigurazione amb;
    amb.avvia(kValute);
    auto d = Apri();
    QCOMPARE(d->windowTitle(), QStringLiteral(" Configurazione ambiente di lavoro"));
    Compila(*d, amb);
    d->CmbLingua()->setCurrentIndex(d->CmbLingua()->findText(QStringLiteral("English")));
    const QString domandaItaliana = TestoMessaggio(13);
    d->SSCommand1(0)->click();

    // The message texts are reloaded before the open windows are translated
    // again, this dialog among them.
    QCOMPARE(amb.chiave("PREFERENZE", "Lingua"), QStringLiteral("English"));
    QVERIFY(TestoMessaggio(13) != domandaItaliana);
    QCOMPARE(TestoMessaggio(13), QStringLiteral("Save the configuration?"));
    QCOMPARE(d->windowTitle(), QStringLiteral(" Work environment settings"));
    QCOMPARE(d->SSCommand1(1)->text(), QStringLiteral("E&xit"));
}

void TestConfigurazione::opzioneScarto()
{
    AmbienteConfigurazione amb;
    amb.avvia(kValute);
    // A product with waste in one recipe, and one without any in another.
    G().DB.Execute(QStringLiteral(
        "INSERT INTO Prodotti (Descrizione, Id_UnitaMisura, Prezzo, QtaContenuta, KiloCalorie, PercScarto) "
        "VALUES ('Carciofi', '010', 5, 1, 100, 40)"));
    const QVariant carciofi = amb.valore("SELECT Id_Prodotto FROM Prodotti WHERE Descrizione = 'Carciofi'");
    G().DB.Execute(QStringLiteral(
        "INSERT INTO Prodotti (Descrizione, Id_UnitaMisura, Prezzo, QtaContenuta, KiloCalorie) "
        "VALUES ('Riso', '010', 2, 1, 350)"));
    const QVariant riso = amb.valore("SELECT Id_Prodotto FROM Prodotti WHERE Descrizione = 'Riso'");
    auto ricetta = [&](const char* nome, const QVariant& prodotto) {
        G().DB.Execute(QStringLiteral("INSERT INTO Ricette (Descrizione, Porzioni, KiloCalorie) VALUES (?, 4, -1)"),
                       QVariantList{QString::fromLatin1(nome)}, dao::dbFailOnError);
        const QVariant id = amb.valore(QStringLiteral("SELECT Id_Ricetta FROM Ricette WHERE Descrizione = '%1'")
                                           .arg(QLatin1String(nome)));
        G().DB.Execute(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata) VALUES (?, '010')"),
                       QVariantList{id}, dao::dbFailOnError);
        G().DB.Execute(QStringLiteral("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Posizione, Quantita) "
                                      "VALUES (?, ?, 1, 1)"),
                       QVariantList{id, prodotto}, dao::dbFailOnError);
    };
    ricetta("Carciofi trifolati", carciofi);
    ricetta("Riso in bianco", riso);
    auto calorie = [&](const char* nome) {
        return amb.valore(QStringLiteral("SELECT KiloCalorie FROM Ricette WHERE Descrizione = '%1'")
                              .arg(QLatin1String(nome)))
            .toDouble();
    };

    auto d = Apri();
    Compila(*d, amb);
    d->SSCheck1(0)->setChecked(true);
    d->SSCommand1(0)->click();
    const double conScarto = calorie("Carciofi trifolati");
    QVERIFY(conScarto != -1.0);
    // Only products with a waste or weight-loss percentage are recomputed.
    QCOMPARE(calorie("Riso in bianco"), -1.0);

    // Saving again without touching the option recomputes nothing.
    G().DB.Execute(QStringLiteral("UPDATE Ricette SET KiloCalorie = -1"));
    d->txt1(1)->setText(QStringLiteral("Bianchi Anna"));
    d->SSCommand1(0)->click();
    QCOMPARE(calorie("Carciofi trifolati"), -1.0);

    // Switching it off recomputes without the waste.
    d->SSCheck1(0)->setChecked(false);
    d->SSCommand1(0)->click();
    const double senzaScarto = calorie("Carciofi trifolati");
    QVERIFY(senzaScarto != -1.0);
    QVERIFY(senzaScarto != conScarto);
}

// The waste option ticked while a recipe it recomputes cannot be costed
// (its butter's purchase unit holding nothing, or its butter row holding
// no quantity, left by another tool): the option stays as it was, on file
// and in memory, no recipe is written, and the box names the recipe and the
// butter and says the other settings were saved, as they were (it said
// nothing was saved, yet the option was).
void TestConfigurazione::opzioneScartoRicettaNonCostabile_data()
{
    QTest::addColumn<QVariant>("contenuta");
    QTest::addColumn<QVariant>("quantita");
    QTest::addColumn<int>("messaggio");
    QTest::newRow("contents 0") << QVariant(0) << QVariant(0.1) << int(costing::MsgRicettaNonCostabile);
    QTest::newRow("no quantity") << QVariant(0.5) << QVariant() << int(costing::MsgRigaSenzaQuantita);
}

void TestConfigurazione::opzioneScartoRicettaNonCostabile()
{
    QFETCH(QVariant, contenuta);
    QFETCH(QVariant, quantita);
    QFETCH(int, messaggio);
    AmbienteConfigurazione amb;
    amb.avvia(kValute);
    G().DB.Execute(QStringLiteral(
        "INSERT INTO Prodotti (Descrizione, Id_UnitaMisura, Prezzo, QtaContenuta, KiloCalorie, PercScarto) "
        "VALUES ('Carciofi', '010', 5, 1, 100, 40)"));
    G().DB.Execute(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_UnitaMisura, Prezzo, QtaContenuta, KiloCalorie) "
                                  "VALUES ('Burro', '010', 4.5, ?, 758)"),
                   QVariantList{contenuta}, dao::dbFailOnError);
    G().DB.Execute(QStringLiteral("INSERT INTO Ricette (Descrizione, Porzioni, KiloCalorie, CostoPorzione) "
                                  "VALUES ('Carciofi trifolati', 4, -1, 99)"));
    const QVariant ricetta = amb.valore(QStringLiteral("SELECT Id_Ricetta FROM Ricette"));
    G().DB.Execute(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata) VALUES (?, '010')"),
                   QVariantList{ricetta}, dao::dbFailOnError);
    G().DB.Execute(QStringLiteral("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Posizione, Quantita) "
                                  "SELECT ?, Id_Prodotto, 1, 1 FROM Prodotti WHERE Descrizione = 'Carciofi'"),
                   QVariantList{ricetta}, dao::dbFailOnError);
    G().DB.Execute(QStringLiteral("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Posizione, Quantita) "
                                  "SELECT ?, Id_Prodotto, 2, ? FROM Prodotti WHERE Descrizione = 'Burro'"),
                   QVariantList{ricetta, quantita}, dao::dbFailOnError);

    auto d = Apri();
    Compila(*d, amb);
    d->txt1(1)->setText(QStringLiteral("Bianchi Anna"));
    d->SSCheck1(0)->setChecked(true);
    d->SSCommand1(0)->click();

    QVERIFY(!amb.boxes.isEmpty());
    const QString atteso = TestoMessaggio(messaggio).arg(ValoreMostrato(QStringLiteral("Carciofi trifolati")),
                                                         ValoreMostrato(QStringLiteral("Burro")))
                           + QStringLiteral("\n\n") + TestoMessaggio(1009);
    QCOMPARE(amb.boxes.last().testo, atteso);
    // the option as it was; the other settings saved, as the box says
    QCOMPARE(amb.chiave("PREFERENZE", "UsaScarto"), QStringLiteral("0"));
    QCOMPARE(G().Impostazioni.UsaScarto, qint16(0));
    QCOMPARE(amb.chiave("UTENTE", "CognomeNome"), QStringLiteral("Bianchi Anna"));
    // no recipe written
    QCOMPARE(amb.valore(QStringLiteral("SELECT KiloCalorie FROM Ricette")).toDouble(), -1.0);
    QCOMPARE(amb.valore(QStringLiteral("SELECT CostoPorzione FROM Ricette")).toDouble(), 99.0);
    // the tick kept, to be confirmed once the recipe is mended
    QVERIFY(d->SSCheck1(0)->isChecked());
}

void TestConfigurazione::finestraRicetteAperta()
{
    AmbienteConfigurazione amb;
    amb.avvia(kValute);
    // A recipe window standing in for the real one: it records what the
    // save asks of it.
    QWidget ricette;
    QStringList riscalature;
    int aggiornamenti = 0;
    Finestre().registra(
        QStringLiteral("Ricette"), &ricette, QStringLiteral("RICETTE"),
        {{QStringLiteral("AggiornaRicettaVideo"),
          comeProcedura([&](const QVariantList& a) { riscalature << a.value(0).toString(); })},
         {proc::Aggiorna, comeProcedura([&] { ++aggiornamenti; })}},
        true);

    auto d = Apri();
    Compila(*d, amb);
    d->SSOption1(1)->setChecked(true);
    d->SSCommand1(0)->click();
    QCOMPARE(riscalature, QStringList{QStringLiteral("D")});
    QCOMPARE(aggiornamenti, 1);

    // Saving again without a change of unit re-displays nothing; every save
    // refreshes the window.
    d->txt1(1)->setText(QStringLiteral("Bianchi Anna"));
    d->SSCommand1(0)->click();
    QCOMPARE(riscalature.size(), 1);
    QCOMPARE(aggiornamenti, 2);

    d->SSOption1(0)->setChecked(true);
    d->SSCommand1(0)->click();
    QCOMPARE(riscalature, (QStringList{QStringLiteral("D"), QStringLiteral("M")}));
    QCOMPARE(aggiornamenti, 3);
}

QTEST_MAIN(TestConfigurazione)
#include "tst_configurazione.moc"
