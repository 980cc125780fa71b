// Every number box of every working window, found at run time: each window
// opened from its menu entry in the frame with a record open, each page of
// its tabs, each box that takes a figure there. Into each a table of inputs
// is typed with real keys; each is either read as the figure it shows (the
// figure the window recomputes, costs and stores from) or refused naming the
// box, and no letter ever reaches a number box. Then the windows the cook
// met the faults in, with their figures on screen and stored.

#include "platform/dao/dao.h"
#include "platform/widgets/KeyedTree.h"
#include "services/CasellaNumero.h"
#include "services/Finestre.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "support/CaselleFinestra.h"
#include "support/NelDialogo.h"
#include "support/ProcedureGuidate.h"
#include "support/IngressiNumeri.h"
#include "support/Cornice.h"
#include "support/Schede.h"
#include "support/Attese.h"
#include "support/Digitare.h"
#include "support/PulsantiFinestra.h"
#include "support/Interrogazioni.h"
#include "support/Mouse.h"
#include "warehouse/Carico.h"
#include "warehouse/Rettifiche.h"
#include "ui_Carico.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QRadioButton>
#include <QTimer>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using supporto::ApriDaVoce;
using supporto::Cornice;
using supporto::SalvataInSilenzio;

using supporto::Ingressi;
using supporto::Ingresso;
using supporto::Modo;
using supporto::ApriRecord;
using supporto::CaselleDigitabili;
using supporto::Numeri;
using supporto::NumeriArchivio;
using supporto::NumeriNuovi;
using supporto::Salva;
using supporto::PaginaDi;
using supporto::ClicRiga;

// A text put over the box's whole text as Modifica > Incolla puts it, past
// the keys a window's filter drops.
void IncollaNellaCasella(Cornice& c, QLineEdit* box, const QString& testo)
{
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    QGuiApplication::clipboard()->setText(testo);
    QAction* a = c.m->Voce(QStringLiteral("Menu_07_05"));
    if (a)
        a->trigger();
}

// The input typed over the box's whole text, as a cook types it, once any
// refusal of the input before has been answered.
void Digita(QLineEdit* box, const Ingresso& i)
{
    QCoreApplication::processEvents();
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    switch (i.modo) {
    case Modo::AltX:
        QTest::keyClick(box, Qt::Key_X, Qt::AltModifier);
        break;
    case Modo::Tastierino:
        for (QChar c : i.testo) {
            if (c == QLatin1Char('.'))
                QTest::keyClick(box, Qt::Key_Period, Qt::KeypadModifier);
            else
                QTest::keyClick(box, c.toLatin1(), Qt::KeypadModifier);
        }
        break;
    case Modo::Testo:
        for (QChar c : i.testo)
            QTest::keyClick(box, c.toLatin1());
        break;
    }
}

// The box after an input: no letter in it; its figure the one the table
// gives for its kind, or the box refused by its caption.
QString Esame(QLineEdit* box, const Ingresso& i, const QString& prima, const QStringList& detti)
{
    static const QRegularExpression cifre(QStringLiteral("^\\s*[+-]?[0-9.,]*\\s*$"));
    const QString t = box->text();
    if (!cifre.match(t).hasMatch())
        return QStringLiteral("holds \"%1\"").arg(t);
    if (i.modo == Modo::AltX)
        return t == prima ? QString() : QStringLiteral("Alt+X changed \"%1\" into \"%2\"").arg(prima, t);
    CasellaNumero* n = CasellaNumero::di(box);
    const RegolaNumero& r = n->regola();
    // An input the box refuses as it is typed (a separator it takes no
    // more of) is refused in words naming the box, and the whole entry with
    // it: the box as it was before, nothing of the keys before the refusal.
    if (const std::optional<double> ridata = r.segno ? i.segno : r.decimali ? i.decimali : i.interi;
        ridata && std::isnan(*ridata)) {
        const bool detto = std::any_of(detti.cbegin(), detti.cend(), [n](const QString& d) {
            return !n->nome().isEmpty() && d.contains(n->nome());
        });
        if (!detto)
            return QStringLiteral("not refused in words, shows \"%1\"").arg(t);
        if (t != prima)
            return QStringLiteral("refused, yet holds \"%1\" (was \"%2\")").arg(t, prima);
        return QString();
    }
    const StatoNumero stato = n->stato();
    if (stato == StatoNumero::Malformata || stato == StatoNumero::FuoriLimiti) {
        const QString rifiuto = n->messaggioRifiuto();
        // the window's own numbered words for the box, or the box's caption
        const bool proprio = !rifiuto.isEmpty() && rifiuto != MessaggioRifiuto(n->nome(), t, r);
        if (!proprio && (n->nome().isEmpty() || !rifiuto.contains(n->nome())))
            return QStringLiteral("refused without its name: %1").arg(rifiuto);
        return QString();
    }
    // a sign the window's own filter refuses (a markup typed) leaves the
    // figure without it
    const bool conSegno = r.segno && (t.contains(QLatin1Char('-')) || !i.testo.startsWith(QLatin1Char('-')));
    const std::optional<double> atteso = conSegno ? i.segno : r.decimali ? i.decimali : i.interi;
    const std::optional<double> letto = n->valore();
    if (t.trimmed().isEmpty())
        return atteso ? QStringLiteral("emptied, %1 expected").arg(*atteso) : QString();
    if (!letto)
        return QStringLiteral("\"%1\" neither read nor refused").arg(t);
    // what the archive stores from the box's text is the figure read
    const std::optional<double> archivio = NumeroDigitato(t);
    if (!archivio || *archivio != *letto)
        return QStringLiteral("\"%1\" read as %2, stored otherwise").arg(t).arg(*letto);
    // An input the box cannot take whole (longer than it holds, or no
    // figure of its kind) is refused in words naming the box: a figure it
    // shows without a word is what was left of the keys, cut or dropped.
    if (!atteso || box->maxLength() < i.testo.size()) {
        for (const QString& d : detti)
            if (!n->nome().isEmpty() && d.contains(n->nome()))
                return QString();
        return QStringLiteral("\"%1\" left of the keys without a word").arg(t);
    }
    if (std::fabs(*letto - *atteso) > 1e-9)
        return QStringLiteral("\"%1\" read as %2, %3 expected").arg(t).arg(*letto).arg(*atteso);
    return QString();
}

// Every input of the table typed into `box`, each judged by Esame: the
// faults, each with the box's name `nome`.
QStringList EsameIngressi(Cornice& c, QLineEdit* box, const QString& nome)
{
    QStringList guasti;
    for (const Ingresso& i : Ingressi()) {
        const QString prima = box->text();
        c.amb.boxes.clear();
        Digita(box, i);
        const QString g = Esame(box, i, prima, c.amb.testi());
        if (!g.isEmpty())
            guasti << QStringLiteral("%1, %2: %3").arg(nome, QLatin1String(i.nome), g);
    }
    return guasti;
}

// The lines of a list, each its cells' texts.
QList<QStringList> Righe(const QTreeWidget* righe)
{
    QList<QStringList> r;
    for (int i = 0; righe && i < righe->topLevelItemCount(); ++i) {
        QStringList celle;
        for (int c = 0; c < righe->columnCount(); ++c)
            celle << righe->topLevelItem(i)->text(c);
        r << celle;
    }
    return r;
}

// Modifica > Incolla, as the menu entry runs it.
void Incolla(Cornice& c)
{
    QAction* a = c.m->Voce(QStringLiteral("Menu_07_05"));
    QVERIFY(a);
    a->trigger();
}

// A figure put over the box's whole text as the cook puts it: the box
// shown and entered, the keys typed (on the keypad where `tastierino`), or
// the text pasted by Modifica > Incolla where `tasti` is "paste:" and the
// text; then the box left with Tab.
void Immetti(Cornice& c, QLineEdit* box, const QString& tasti, bool tastierino = false)
{
    MostraControllo(box);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), box, supporto::Attesa());
    box->selectAll();
    if (tasti.startsWith(QLatin1String("paste:")))
        IncollaNellaCasella(c, box, tasti.mid(6));
    else
        Digita(box, {"", tasti, tastierino ? Modo::Tastierino : Modo::Testo, {}, {}, {}});
    QTest::keyClick(box, Qt::Key_Tab);
}

// Applica clicked over a figure the box refuses: the box named in what the
// cook is told (with `parola` too, where given), the focus brought back to
// it, its text kept as typed and the card still unsaved.
void RifiutataPerNome(Cornice& c, QWidget* w, QLineEdit* box, const QString& testo, const QString& parola = {})
{
    c.amb.boxes.clear();
    auto* applica = w->findChild<QPushButton*>(QStringLiteral("cmdApplica"));
    QVERIFY(applica && applica->isEnabled());
    QTest::mouseClick(applica, Qt::LeftButton);
    const QString nome = CasellaNumero::di(box)->nome();
    QVERIFY2(!nome.isEmpty() && c.amb.boxCon(nome) && (parola.isEmpty() || c.amb.boxCon(parola)),
             qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), box, supporto::Attesa());
    QCOMPARE(box->text(), testo);
    QVERIFY(applica->isEnabled());
}

// A figure of the recipe as stored; NaN where the recipe is gone.
double DellaRicetta(qint64 id, const QString& colonna)
{
    dao::Recordset rs = G().DB.OpenRecordset(
        QStringLiteral("SELECT %1 FROM Ricette WHERE Id_Ricetta = %2").arg(colonna).arg(id), dao::dbOpenSnapshot);
    return rs.Eof() ? qQNaN() : rs.Fields(0).Value().toDouble();
}

} // namespace

class TestCaselleNumeriche : public QObject {
    Q_OBJECT
private slots:
    void ogniCasella_data();
    void ogniCasella();
    void incollaComeDigitare();
    void ricettaPesoPorzione();
    void mostratoEArchiviato_data();
    void mostratoEArchiviato();
    void scontoOltreCento();
    void prezzoRicettaDigitato_data();
    void prezzoRicettaDigitato();
    void ricettaSottoCosto_data();
    void ricettaSottoCosto();
    void prezzoKgOltre_data();
    void prezzoKgOltre();
    void prodottoOltreLeCaselle_data();
    void prodottoOltreLeCaselle();
    void rettificaOgniVia_data();
    void rettificaOgniVia();
    void procedureGuidate_data();
    void procedureGuidate();
    void documentoOltreTotale();
    void prodottoRiscelto_data();
    void prodottoRiscelto();
    void prodottoRisceltoRettifica();
    void sottoCosto_data();
    void sottoCosto();
    void copertiOltreCasella_data();
    void copertiOltreCasella();
};

void TestCaselleNumeriche::ogniCasella_data()
{
    QTest::addColumn<QString>("voce");
    for (const supporto::FinestraDiLavoro& f : supporto::kFinestreDiLavoro)
        QTest::newRow(f.finestra) << QString::fromLatin1(f.voce);
}

void TestCaselleNumeriche::ogniCasella()
{
    QFETCH(QString, voce);
    Cornice c;
    CaricaMessaggi();
    const supporto::EsempioManuale e = supporto::CucinaManuale();
    // The window as the walk starts each step from: opened from its menu
    // entry, its record open (a window of one card at a time with none open:
    // a new card, as its toolbar's Nuovo makes it). A press may close it, or
    // leave it where only closing it drops the edits: it is opened again.
    QPointer<QMdiSubWindow> sw;
    QPointer<QWidget> w;
    auto apri = [&] {
        sw = c.comando(voce);
        QVERIFY(sw);
        w = sw->widget();
        ApriRecord(w, e);
        if (QTest::currentTestFailed())
            return;
        if (auto* nuovo = w->findChild<QAction*>(QStringLiteral("Toolbar1_Nuovo"));
            nuovo && nuovo->isEnabled() && CaselleDigitabili(w).isEmpty()) {
            nuovo->trigger();
            QVERIFY(supporto::FinitoDaSe(w));
        }
        c.amb.boxes.clear();
    };
    // closed as the program's exit closes it, its edits dropped unsaved
    auto riapri = [&] {
        if (sw) {
            const QPointer<QMdiSubWindow> chiusa = sw;
            // (a window that asks whether to save even then is told No)
            G().UscitaInCorso = true;
            c.amb.risposte = {7, 7};
            chiusa->close();
            c.amb.risposte.clear();
            G().UscitaInCorso = false;
            QTRY_VERIFY_WITH_TIMEOUT(!chiusa, supporto::Attesa());
        }
        apri();
    };
    apri();
    if (QTest::currentTestFailed())
        return;
    QStringList guasti;
    int viste = 0;
    const QString finestra = QString::fromLatin1(QTest::currentDataTag());
    auto nomeDi = [](QLineEdit* box) {
        const CasellaNumero* n = CasellaNumero::di(box);
        return QStringLiteral("%1 (%2)").arg(box->objectName(), n ? n->nome() : QStringLiteral("plain box"));
    };
    // The page a box stands on, known again once the window is opened anew:
    // each visible tab widget's page, by the tab widget's name.
    using Scheda = QList<QPair<QString, int>>;
    auto schedaOra = [&] {
        Scheda s;
        for (QTabWidget* t : w->findChildren<QTabWidget*>())
            if (t->isVisible())
                s << qMakePair(t->objectName(), t->currentIndex());
        return s;
    };
    auto mostraScheda = [&](const Scheda& s) {
        for (const auto& [nome, indice] : s)
            if (auto* t = w->findChild<QTabWidget*>(nome); t && t->isVisible() && t->currentIndex() != indice)
                supporto::ScegliScheda(t, indice);
    };
    // The box's text put back and saved, so that the next box starts from
    // the record as stored.
    auto rimettiTesto = [&](QLineEdit* box, const QString& originale) {
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        box->insert(originale);
        if (box->text() != originale)
            box->setText(originale);
    };
    auto rimetti = [&](QLineEdit* box, const QString& originale) {
        rimettiTesto(box, originale);
        Salva(w);
        c.amb.boxes.clear();
    };
    // the record as the window stores it, its figures recomputed once: a
    // word added to its first text and taken away, each saved
    auto assesta = [&] {
        for (QLineEdit* box : CaselleDigitabili(w)) {
            if (CasellaNumero::di(box))
                continue;
            const QString originale = box->text();
            box->setFocus(Qt::TabFocusReason);
            box->end(false);
            QTest::keyClicks(box, QStringLiteral("z"));
            Salva(w);
            rimetti(box, originale);
            break;
        }
    };
    // What the window does with a text in the box, once saved: the figures
    // it wrote into the archive, and whether its save refused the box by
    // name (or with an error of its own).
    struct Esito {
        bool salvata = false;
        QHash<QString, QList<double>> nuovi;
        Numeri dopo;
        QStringList boxes;
    };
    auto salvaEGuarda = [&](const Numeri& prima) {
        Esito r;
        c.amb.boxes.clear();
        r.salvata = Salva(w);
        r.boxes = c.amb.testi();
        if (r.salvata) {
            r.dopo = NumeriArchivio();
            r.nuovi = NumeriNuovi(prima, r.dopo);
        }
        return r;
    };
    auto errore = [](const QStringList& boxes) {
        for (const QString& t : boxes)
            if (t.contains(QStringLiteral("Errore")) || t.contains(QStringLiteral("Error")) || t.startsWith(QLatin1Char('#')))
                return t;
        return QString();
    };
    // Whether the card has edits not stored; none where the window does not say.
    auto inSospeso = [&]() -> std::optional<bool> {
        QVariant r;
        if (!w || !Finestre().haProcedura(w, proc::ModificheInSospeso) || !Finestre().chiama(w, proc::ModificheInSospeso, {}, &r))
            return std::nullopt;
        return r.toBool();
    };
    // The buttons whose press leaves the window's figures (it closed the
    // window, opened a file dialog or another window), pressed no more here.
    QSet<QString> fuori;
    // Every button of the window, after each input of the table's rows for
    // presses (PulsantiFinestra.h: every command button found at run time,
    // whatever its name). Each input starts from the record as stored, the
    // first line of the box's line list picked where its page has one, the
    // input typed and the box left with Tab; then one button pressed, and
    // the next pressed on the same input as long as the press changed
    // nothing. A text the box reads no figure from is refused by the box's
    // name by any press that would take it, its text kept, nothing stored,
    // and it never turns into a line's figure; a figure the box reads is
    // the one a line shows once taken, the one a press stores and the one
    // the total shown is stored with.
    auto perOgniPulsante = [&](const Scheda& s, const QString& nomeBox) {
        qint64 scritture = supporto::ScrittureArchivio();
        Numeri prima = NumeriArchivio();
        QPointer<QLineEdit> box;
        QPointer<QTreeWidget> lista;
        std::optional<QString> originale;
        QList<QStringList> righeInizio;
        auto apribile = [](const QLineEdit* b) { return b && b->isVisible() && b->isEnabled() && !b->isReadOnly(); };
        // the state each input starts from
        auto prepara = [&] {
            if (!sw)
                apri();
            if (!w)
                return false;
            mostraScheda(s);
            box = w->findChild<QLineEdit*>(nomeBox);
            if (!apribile(box))
                return false;
            lista = nullptr;
            QWidget* pagina = PaginaDi(box, w);
            for (QTreeWidget* l : pagina->findChildren<QTreeWidget*>())
                if (!lista && l->isVisible() && !qobject_cast<widgets::KeyedTree*>(l) && PaginaDi(l, w) == pagina
                    && l->topLevelItemCount() > 0)
                    lista = l;
            if (lista) {
                ClicRiga(lista, 0);
                supporto::FinitoDaSe(w);
            }
            if (!apribile(box))
                return false;
            if (!originale)
                originale = box->text();
            righeInizio = Righe(lista);
            return true;
        };
        // the record as stored again: a figure a press stored put back and
        // saved; edits a press left that no retyping takes back (a line
        // taken, another card, the box put away) dropped with the window
        auto rimettiStato = [&] {
            if (supporto::ScrittureArchivio() != scritture) {
                if (!sw)
                    apri();
                if (w) {
                    mostraScheda(s);
                    if (QLineEdit* b = w->findChild<QLineEdit*>(nomeBox); apribile(b) && originale) {
                        rimettiTesto(b, *originale);
                        Salva(w);
                    }
                }
                c.amb.boxes.clear();
                scritture = supporto::ScrittureArchivio();
                prima = NumeriArchivio();
            }
            if (!sw || !w) {
                apri();
                return;
            }
            mostraScheda(s);
            QLineEdit* b = w->findChild<QLineEdit*>(nomeBox);
            if (!apribile(b) || Righe(lista) != righeInizio || !originale)
                riapri();
            else if (b->text() != *originale)
                rimettiTesto(b, *originale);
            c.amb.boxes.clear();
        };
        auto uguali = [](double a, double b) { return std::fabs(a - b) < 0.00501 || std::fabs(a - b) < std::fabs(a) * 1e-12; };
        auto mostrataIn = [&](const QList<QStringList>& righe, double f) {
            for (const QStringList& r : righe)
                for (const QString& cella : r)
                    if (const std::optional<double> x = NumeroDigitato(cella); x && uguali(*x, f))
                        return true;
            return false;
        };
        auto cifraDi = [](const std::optional<double>& f) { return f ? QString::number(*f, 'f', 6) : QStringLiteral("none"); };
        for (const Ingresso& i : supporto::IngressiPerPulsanti()) {
            QStringList premuti;
            bool digitato = false;
            QString nome, didascalia, rifiuto, testo;
            bool rifiutata = false;
            std::optional<double> figura;
            QList<QStringList> righeDigitate;
            for (;;) {
                if (!digitato) {
                    if (!prepara())
                        break;
                    nome = nomeDi(box);
                    CasellaNumero* numero = CasellaNumero::di(box);
                    Digita(box, i);
                    const StatoNumero digitata = numero->stato();
                    c.amb.boxes.clear();
                    QTest::keyClick(box, Qt::Key_Tab);
                    testo = box->text();
                    const StatoNumero stato = numero->stato();
                    rifiutata = stato == StatoNumero::Malformata || stato == StatoNumero::FuoriLimiti;
                    figura = numero->valore();
                    didascalia = numero->nome();
                    rifiuto = numero->messaggioRifiuto();
                    righeDigitate = Righe(lista);
                    digitato = true;
                    if (premuti.isEmpty()) {
                        // leaving the box turns no text into a figure, nor a
                        // figure into none
                        const QString via = QStringLiteral("%1, %2").arg(nome, QLatin1String(i.nome));
                        if (!errore(c.amb.testi()).isEmpty())
                            guasti << via + QStringLiteral(": leaving the box failed: %1").arg(errore(c.amb.testi()));
                        if ((digitata == StatoNumero::Malformata || digitata == StatoNumero::FuoriLimiti) && figura)
                            guasti << via + QStringLiteral(": left the box as the figure %1 (\"%2\")").arg(cifraDi(figura), testo);
                    }
                }
                QAbstractButton* b = nullptr;
                for (QAbstractButton* x : supporto::DaPremere(w, fuori))
                    if (!b && !premuti.contains(supporto::ChiavePulsante(x)))
                        b = x;
                if (!b || premuti.size() >= 100)
                    break;
                const QString chiave = supporto::ChiavePulsante(b);
                premuti << chiave;
                const QString via = QStringLiteral("%1, %2, %3").arg(nome, QLatin1String(i.nome), chiave);
                c.amb.boxes.clear();
                const std::optional<bool> sospesaPrima = inSospeso();
                const supporto::Pressione p = supporto::Premi(c.amb, w, b);
                if (!p.fuori.isEmpty())
                    fuori.insert(chiave);
                const QStringList boxes = c.amb.testi();
                bool nominata = false;
                for (const QString& t : boxes)
                    nominata = nominata || (!didascalia.isEmpty() && t.contains(didascalia)) || (!rifiuto.isEmpty() && t == rifiuto);
                if (!errore(boxes).isEmpty())
                    guasti << via + QStringLiteral(": the press failed: %1").arg(errore(boxes));
                QHash<QString, QList<double>> nuovi;
                Numeri dopo;
                if (supporto::ScrittureArchivio() != scritture) {
                    dopo = NumeriArchivio();
                    nuovi = NumeriNuovi(prima, dopo);
                }
                auto scritti = [&] {
                    QStringList r;
                    for (auto it = nuovi.cbegin(); it != nuovi.cend(); ++it)
                        for (double v : it.value())
                            r << QStringLiteral("%1 = %2").arg(it.key()).arg(v, 0, 'g', 12);
                    r.sort();
                    return r.join(QStringLiteral(", "));
                };
                // the card saved by the press: its edits stored, none left
                // pending (a press that writes a figure of its own, as a
                // stock rebuilt from the movements, leaves the card's edits
                // pending; a window that does not say saves by any write)
                const bool salvata = !nuovi.isEmpty() && sospesaPrima.value_or(true) && !(w ? inSospeso() : std::nullopt).value_or(false);
                // the figure the box shows after the press (one the press wrote into it)
                const std::optional<double> mostrata = apribile(box) ? CasellaNumero::di(box)->valore() : std::nullopt;
                const QList<QStringList> righeDopo = Righe(lista);
                // a line taken: the lines changed, none fewer, the entry fields emptied
                const bool presa = righeDopo != righeDigitate && righeDopo.size() >= righeDigitate.size() && box
                                   && box->text().trimmed().isEmpty();
                if (rifiutata) {
                    // the figure the text would give past the box's rule
                    const std::optional<double> ingenua = NumeroDigitato(testo);
                    bool ingenuaScritta = false;
                    for (const QList<double>& l : std::as_const(nuovi))
                        for (double d : l)
                            ingenuaScritta = ingenuaScritta || (ingenua && uguali(d, *ingenua));
                    if (nominata && !nuovi.isEmpty())
                        guasti << via + QStringLiteral(": \"%1\" refused by the box's name, yet stored: %2").arg(testo, scritti());
                    else if (ingenuaScritta || (salvata && !nominata && !(mostrata && box->text() != testo)))
                        guasti << via + QStringLiteral(": \"%1\" stored without the box's name: %2").arg(testo, scritti());
                    else if (!nominata && ingenua && righeDopo != righeDigitate && mostrataIn(righeDopo, *ingenua)
                             && !mostrataIn(righeDigitate, *ingenua))
                        guasti << via + QStringLiteral(": \"%1\" taken into a line without the box's name").arg(testo);
                    else if (!nominata && presa)
                        guasti << via + QStringLiteral(": \"%1\" taken into a line without a word").arg(testo);
                    else if (nominata && apribile(box) && box->text() != testo)
                        guasti << via + QStringLiteral(": refused \"%1\" and left \"%2\"").arg(testo, box->text());
                } else if (figura && !nominata) {
                    // a line taken shows the box's figure
                    if (presa && !mostrataIn(righeDopo, *figura))
                        guasti << via + QStringLiteral(": the figure %1 shown in no line once taken").arg(cifraDi(figura));
                    // what the press stored holds the figure (a figure the
                    // record already held writes nothing new)
                    bool trovata = !salvata;
                    for (const QList<double>& l : std::as_const(dopo))
                        for (double d : l)
                            trovata = trovata || uguali(d, *figura) || (mostrata && uguali(d, *mostrata));
                    if (!trovata)
                        guasti << via + QStringLiteral(": the box read %1, the press stored none of it: %2")
                                            .arg(cifraDi(figura), scritti());
                    // the total shown once the line was taken is the one stored
                    auto* totale = w ? w->findChild<QLabel*>(QStringLiteral("lblTotale")) : nullptr;
                    if (presa && !nuovi.isEmpty() && totale && totale->isVisible())
                        if (const std::optional<double> t = NumeroDigitato(totale->text()); t) {
                            bool archiviato = false;
                            for (const QList<double>& l : std::as_const(dopo))
                                for (double d : l)
                                    archiviato = archiviato || uguali(d, *t);
                            if (!archiviato)
                                guasti << via + QStringLiteral(": the total shown %1 is stored nowhere").arg(cifraDi(t));
                        }
                }
                // the next button on the same input, where the press
                // changed nothing; else the record as stored again first
                const bool fermo = sw && w && apribile(box) && box->text() == testo && righeDopo == righeDigitate
                                   && supporto::ScrittureArchivio() == scritture;
                if (!fermo) {
                    rimettiStato();
                    digitato = false;
                }
            }
            if (digitato)
                rimettiStato();
        }
    };
    auto pagina = [&] {
        const Scheda s = schedaOra();
        QList<QPair<QString, QPointer<QLineEdit>>> caselle;
        for (QLineEdit* box : CaselleDigitabili(w))
            caselle << qMakePair(box->objectName(), QPointer<QLineEdit>(box));
        for (const auto& [nomeBox, puntatore] : std::as_const(caselle)) {
            if (!sw)
                apri();
            if (!w)
                return;
            mostraScheda(s);
            QLineEdit* box = nomeBox.isEmpty() ? puntatore.data() : w->findChild<QLineEdit*>(nomeBox);
            if (!box || !box->isVisible() || !box->isEnabled() || box->isReadOnly())
                continue;   // a box an earlier one's save put away
            const QString originale = box->text();
            CasellaNumero* numero = CasellaNumero::di(box);
            if (!numero) {
                // A box the window reads as a number is found by what the
                // window does with a letter in it: stores a figure for it,
                // or fails on it. Such a box must be a number box. (The
                // record saved as it stands first, for the figures the page
                // shown recomputes to be stored before.)
                assesta();
                const Numeri prima = NumeriArchivio();
                box->setFocus(Qt::TabFocusReason);
                box->selectAll();
                QTest::keyClick(box, Qt::Key_X);
                if (box->text() != QStringLiteral("x")) {
                    rimetti(box, originale);
                    continue;   // the window's own filter keeps letters out
                }
                const Esito x = salvaEGuarda(prima);
                if (!errore(x.boxes).isEmpty())
                    guasti << QStringLiteral("%1, \"x\": the save failed: %2").arg(nomeDi(box), errore(x.boxes));
                else if (!x.nuovi.isEmpty() && x.boxes.isEmpty())
                    guasti << QStringLiteral("%1, \"x\": read as a number, stored in %2")
                                  .arg(nomeDi(box), x.nuovi.keys().join(QStringLiteral(", ")));
                rimetti(box, originale);
                continue;
            }
            ++viste;
            guasti << EsameIngressi(c, box, nomeDi(box));
            box->selectAll();
            box->insert(originale);
            if (nomeBox.isEmpty())
                continue;
            perOgniPulsante(s, nomeBox);
            // the window as it opens, whatever state the presses left it in
            riapri();
            if (!w)
                return;
            mostraScheda(s);
            assesta();
            if (!w)
                return;
            mostraScheda(s);
            box = w->findChild<QLineEdit*>(nomeBox);
            if (!box || !box->isVisible() || !box->isEnabled() || box->isReadOnly())
                continue;   // a box a press put away
            numero = CasellaNumero::di(box);
            // The figure the box reads is the figure the window shows,
            // recomputes and stores: two texts the box reads as one figure
            // (a thousands point or none; a decimal comma or the keypad's
            // point), pasted past the window's own filter, are each either
            // refused by the box's name, or leave the same figures in the
            // archive, among them the box's own.
            struct Prova {
                bool presa = false;
                bool rifiutata = false;
                Esito x;
                std::optional<double> digitata, mostrata;
            };
            auto prova = [&](const QString& incollato) {
                Prova p;
                const Numeri prima = NumeriArchivio();
                c.amb.boxes.clear();
                IncollaNellaCasella(c, box, incollato);
                // taken as it was, or as the key rule writes it
                p.presa = c.amb.boxes.isEmpty() && NumeroDigitato(box->text()) == NumeroDigitato(incollato)
                          && box->text().size() == incollato.size();
                if (p.presa) {
                    // the figure the box reads as pasted, and the one it shows
                    // once the window recomputed its partners from it (a price
                    // per cover brought back to the food cost's rounding)
                    p.digitata = numero->cifra();
                    p.x = salvaEGuarda(prima);
                    p.mostrata = numero->cifra();
                    for (const QString& t : p.x.boxes)
                        p.rifiutata = p.rifiutata || t.contains(numero->nome()) || t == numero->messaggioRifiuto();
                }
                rimetti(box, originale);
                return p;
            };
            auto scritte = [](const Esito& x) {
                QStringList r;
                for (auto it = x.nuovi.cbegin(); it != x.nuovi.cend(); ++it)
                    for (double v : it.value())
                        r << QStringLiteral("%1 = %2").arg(it.key()).arg(v);
                r.sort();
                return r.join(QStringLiteral(", "));
            };
            const QList<QPair<QString, QString>> coppie = {{QStringLiteral("1234"), QStringLiteral("1.234")},
                                                          {QStringLiteral("12,5"), QStringLiteral("12.5")}};
            for (const auto& [primo, secondo] : coppie) {
                // once first, for the partners a figure put back recomputes
                // (a discount from the gross cost restored) to settle, so
                // that both start from the same card and archive
                prova(primo);
                const Prova a = prova(primo);
                const Prova b = prova(secondo);
                for (const auto& [p, testo] : {std::pair{&a, primo}, std::pair{&b, secondo}}) {
                    if (p->presa && !errore(p->x.boxes).isEmpty())
                        guasti << QStringLiteral("%1, \"%2\": the save failed: %3").arg(nomeDi(box), testo, errore(p->x.boxes));
                }
                if (!a.presa || !b.presa || a.rifiutata || b.rifiutata || a.digitata != b.digitata)
                    continue;   // a figure this box does not take, or refuses
                if (!a.x.salvata)
                    continue;   // a window that stores nothing
                // the archive as each left it (a partner the first save
                // recomputed for good is the second's start as well)
                QStringList apart;
                for (const QString& k : a.x.dopo.keys() + b.x.dopo.keys()) {
                    if (a.x.dopo.value(k) == b.x.dopo.value(k) || apart.contains(k))
                        continue;
                    apart << k;
                }
                if (!apart.isEmpty()) {
                    apart.sort();
                    QStringList dettagli;
                    for (const QString& k : apart) {
                        Numeri soloA{{k, a.x.dopo.value(k)}}, soloB{{k, b.x.dopo.value(k)}};
                        auto elenco = [](const QHash<QString, QList<double>>& h) {
                            QStringList r;
                            for (const QList<double>& l : h)
                                for (double v : l)
                                    r << QString::number(v);
                            return r.join(QLatin1Char(' '));
                        };
                        dettagli << QStringLiteral("%1 %2 | %3").arg(k, elenco(NumeriNuovi(soloB, soloA)),
                                                                     elenco(NumeriNuovi(soloA, soloB)));
                    }
                    guasti << QStringLiteral("%1: \"%2\" and \"%3\", one figure in the box, stored apart: %4")
                                  .arg(nomeDi(box), primo, secondo, dettagli.join(QStringLiteral("; ")));
                }
                if (a.x.nuovi.isEmpty())
                    continue;   // a figure the save does not take (a line's, until the line is put back)
                auto uguale = [](double v, std::optional<double> f) {
                    return f && (std::fabs(v - *f) < 1e-6 || std::fabs(v - std::round(*f * 100) / 100) < 1e-6);
                };
                bool trovata = false;
                for (const QList<double>& l : a.x.nuovi)
                    for (double v : l)
                        trovata = trovata || uguale(v, a.digitata) || uguale(v, a.mostrata);
                if (!trovata)
                    guasti << QStringLiteral("%1, \"%2\": the box reads %3, the save wrote %4")
                                  .arg(nomeDi(box), primo)
                                  .arg(a.digitata.value_or(qQNaN()))
                                  .arg(scritte(a.x));
            }
        }
    };
    assesta();
    c.amb.boxes.clear();
    // the page first shown, then every other enabled page of each tab
    // widget shown, each chosen by a click, the others on their first page
    const Scheda iniziale = schedaOra();
    pagina();
    for (qsizetype t = 0; t < iniziale.size(); ++t) {
        for (int indice = 0;; ++indice) {
            if (!sw)
                apri();
            if (!w)
                break;
            mostraScheda(iniziale);
            auto* schede = w->findChild<QTabWidget*>(iniziale.at(t).first);
            if (!schede || !schede->isVisible() || indice >= schede->count())
                break;
            if (indice == iniziale.at(t).second || !schede->isTabEnabled(indice))
                continue;
            supporto::ScegliScheda(schede, indice);
            if (schede->currentIndex() != indice)
                continue;
            if (!w->isAncestorOf(QApplication::focusWidget()))
                schede->tabBar()->setFocus(Qt::MouseFocusReason);
            pagina();
        }
    }
    for (const QString& g : guasti)
        qWarning("%s", qPrintable(g));
    QVERIFY2(guasti.isEmpty(), qPrintable(guasti.join(QLatin1Char('\n'))));
    // the windows whose figures the cook types have their boxes found
    static const QStringList conCifre = {QStringLiteral("Prodotti"), QStringLiteral("Ricette"), QStringLiteral("Menu"),
                                        QStringLiteral("Preventivi"), QStringLiteral("AnalisiCosti"),
                                        QStringLiteral("Carico"), QStringLiteral("Ricerca")};
    if (conCifre.contains(finestra))
        QVERIFY2(viste > 0, "no number box found");
}

// Modifica > Incolla puts the clipboard into a number box by the box's rule:
// a fraction or a word is refused naming the box, a figure goes in.
void TestCaselleNumeriche::incollaComeDigitare()
{
    Cornice c;
    CaricaMessaggi();
    c.archivio();
    QWidget* w = ApriDaVoce(c, QStringLiteral("Menu_06_01"), QStringLiteral("Farina"));
    QVERIFY(w);
    auto* lordo = w->findChild<QLineEdit*>(QStringLiteral("txt1_22"));
    QVERIFY(lordo && CasellaNumero::di(lordo));
    const QString nome = CasellaNumero::di(lordo)->nome();
    QVERIFY(!nome.isEmpty());
    lordo->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), lordo, supporto::Attesa());
    for (const QString& incollato : {QStringLiteral("1/2"), QStringLiteral("dodici"), QStringLiteral(",")}) {
        const QString prima = lordo->text();
        c.amb.boxes.clear();
        QGuiApplication::clipboard()->setText(incollato);
        Incolla(c);
        QCOMPARE(lordo->text(), prima);
        QVERIFY2(c.amb.boxCon(nome), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
    }
    // a figure copied from a sheet's cell, with its line end
    QGuiApplication::clipboard()->setText(QStringLiteral("12,50\n"));
    Incolla(c);
    QCOMPARE(lordo->text(), QStringLiteral("12,50"));
    // Ctrl+V in the box goes the same way
    QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
    lordo->selectAll();
    QTest::keyClick(lordo, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(lordo->text(), QStringLiteral("12,50"));
}

// The recipe's portion weight typed with decimals: the final weight beside it
// and the stored weights read it alike.
void TestCaselleNumeriche::ricettaPesoPorzione()
{
    Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("Fisso=0")});
    CaricaMessaggi();
    const supporto::EsempioManuale e = supporto::CucinaManuale();
    QWidget* w = ApriDaVoce(c, QStringLiteral("Menu_06_02"), QStringLiteral("Pasta frolla"));
    QVERIFY(w);
    auto* porzioni = w->findChild<QLineEdit*>(QStringLiteral("txt1_4"));
    auto* peso = w->findChild<QLineEdit*>(QStringLiteral("txt1_6"));
    auto* finale = w->findChild<QLineEdit*>(QStringLiteral("txt1_9"));
    QVERIFY(porzioni && peso && finale);
    porzioni->setFocus(Qt::TabFocusReason);
    porzioni->selectAll();
    QTest::keyClicks(porzioni, QStringLiteral("4"));
    peso->setFocus(Qt::TabFocusReason);
    peso->selectAll();
    QTest::keyClicks(peso, QStringLiteral("12,5"));
    QCOMPARE(finale->text(), QStringLiteral("50"));
    SalvataInSilenzio(c, w);
    QCOMPARE(DellaRicetta(e.frolla, QStringLiteral("PesoPorzione")), 12.5);
    QCOMPARE(DellaRicetta(e.frolla, QStringLiteral("PesoOttenuto")), 50.0);
    QCOMPARE(DellaRicetta(e.frolla, QStringLiteral("Porzioni")), 4.0);
}

// The windows the cook met the faults in: a figure typed with real keys into
// the record's box, the box left with Tab and the record saved by Applica.
// The figure shown is the figure stored, and the partner the window
// recomputed from it shows what the archive holds; or the box is refused by
// its caption, its text kept and nothing stored.
void TestCaselleNumeriche::mostratoEArchiviato_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("casella");
    QTest::addColumn<QString>("tasti");         // "paste:" and a text: Modifica > Incolla
    QTest::addColumn<bool>("tastierino");
    QTest::addColumn<QString>("mostrato");      // the box's text once left
    QTest::addColumn<QString>("archivio");      // the stored figure
    QTest::addColumn<double>("atteso");         // NaN: refused, the stored figure as before
    QTest::addColumn<QString>("partner");       // a box the window recomputes, "" none
    QTest::addColumn<QString>("archivioPartner");

    const double rifiutata = qQNaN();
    const QString menu = QStringLiteral("SELECT %1 FROM Menu WHERE Descrizione = 'Pranzo di nozze Bianchi'");
    const QString preventivo = QStringLiteral("SELECT %1 FROM Preventivi WHERE Descrizione = 'Matrimonio Bianchi'");
    const QString prodotto = QStringLiteral("SELECT %1 FROM Prodotti WHERE Descrizione = 'Farina 00'");
    QTest::newRow("menu covers, the menu's price follows")
        << "Menu_06_03" << "Pranzo di nozze Bianchi" << "txt1_1" << "30" << false << "30"
        << menu.arg(QStringLiteral("Coperti")) << 30.0 << "txtPrezzoVMenu"
        << menu.arg(QStringLiteral("PrezzoVMenu"));
    // pasted by Modifica > Incolla, the most covers the box holds: the lines
    // that had the menu's covers take the box's figure
    QTest::newRow("menu covers 999 pasted, the lines follow")
        << "Menu_06_03" << "Pranzo di nozze Bianchi" << "txt1_1" << "paste:999" << false << "999"
        << menu.arg(QStringLiteral("Coperti")) << 999.0 << "txt1_1"
        << QStringLiteral("SELECT Max(Porzioni_Coperti) FROM Menu_Ricette WHERE Id_Menu IN "
                          "(SELECT Id_Menu FROM Menu WHERE Descrizione = 'Pranzo di nozze Bianchi')");
    QTest::newRow("menu food cost with the keypad's point, the price per cover follows")
        << "Menu_06_03" << "Pranzo di nozze Bianchi" << "txtDoruVaze" << "27.5" << true << "27,5"
        << menu.arg(QStringLiteral("DoruVaze")) << 27.5 << "txtPrezzoVCop"
        << menu.arg(QStringLiteral("PrezzoVCop"));
    // a whole rate refuses the separator in words, and the whole entry with
    // it: the rate before it (10) stands, nothing of 12.5 kept
    QTest::newRow("menu VAT 12.5 on the keypad, refused whole")
        << "Menu_06_03" << "Pranzo di nozze Bianchi" << "txtIva" << "12.5" << true << "10"
        << menu.arg(QStringLiteral("AliquotaIVA")) << 10.0 << "" << "";
    // a point typed after one figure is the decimal comma, and an amount
    // takes the base currency's decimals: shown as stored (a third decimal
    // is refused in words, the box given back as it was)
    QTest::newRow("quote fixed costs 1.23 typed")
        << "Menu_02_01" << "Matrimonio Bianchi" << "txt1_5" << "1.23" << false << "1,23"
        << preventivo.arg(QStringLiteral("ImportoCostiFissi")) << 1.23 << "" << "";
    QTest::newRow("quote extra costs 1.234,50 pasted")
        << "Menu_02_01" << "Matrimonio Bianchi" << "txt1_7" << "paste:1.234,50" << false << "1.234,50"
        << preventivo.arg(QStringLiteral("ImportoCostiVariabili")) << 1234.5 << "" << "";
    QTest::newRow("quote food cost with the keypad's point, the price per cover follows")
        << "Menu_02_01" << "Matrimonio Bianchi" << "txt1_3" << "12.5" << true << "12,5"
        << preventivo.arg(QStringLiteral("PercDoruVaze")) << 12.5 << "txt1_8"
        << preventivo.arg(QStringLiteral("CostoCoperto"));
    QTest::newRow("quote VAT 12,5, refused whole")
        << "Menu_02_01" << "Matrimonio Bianchi" << "txt1_2" << "12,5" << false << "10"
        << preventivo.arg(QStringLiteral("AliquotaIVA")) << 10.0 << "" << "";
    QTest::newRow("product gross cost with the keypad's point")
        << "Menu_06_01" << "Farina 00" << "txt1_22" << "12.5" << true << "12,5"
        << prodotto.arg(QStringLiteral("CostoLordo")) << 12.5 << "" << "";
    QTest::newRow("product discount 1.234,50 pasted is beyond the whole")
        << "Menu_06_01" << "Farina 00" << "txt1_23" << "paste:1.234,50" << false << "1.234,50"
        << prodotto.arg(QStringLiteral("PercSconto")) << rifiutata << "" << "";
}

void TestCaselleNumeriche::mostratoEArchiviato()
{
    QFETCH(QString, voce);
    QFETCH(QString, record);
    QFETCH(QString, casella);
    QFETCH(QString, tasti);
    QFETCH(bool, tastierino);
    QFETCH(QString, mostrato);
    QFETCH(QString, archivio);
    QFETCH(double, atteso);
    QFETCH(QString, partner);
    QFETCH(QString, archivioPartner);

    Cornice c;
    CaricaMessaggi();
    supporto::CucinaManuale();
    QWidget* w = ApriDaVoce(c, voce, record);
    QVERIFY(w);
    auto* box = w->findChild<QLineEdit*>(casella);
    QVERIFY(box && CasellaNumero::di(box));
    auto letto = [](const QString& sql) { return supporto::ValoreQuery(G().DB, sql); };
    const QVariant prima = letto(archivio);
    Immetti(c, box, tasti, tastierino);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(box->text(), mostrato);
    if (std::isnan(atteso)) {
        RifiutataPerNome(c, w, box, mostrato);
        QCOMPARE(letto(archivio), prima);
        return;
    }
    c.amb.boxes.clear();
    auto* applica = w->findChild<QPushButton*>(QStringLiteral("cmdApplica"));
    QVERIFY(applica && applica->isEnabled());
    QTest::mouseClick(applica, Qt::LeftButton);
    const QString nome = CasellaNumero::di(box)->nome();
    QTRY_VERIFY_WITH_TIMEOUT(!applica->isEnabled(), supporto::Attesa());
    // (a question the save asks, answered Yes, is no refusal)
    QVERIFY2(!c.amb.boxCon(nome) && !c.amb.boxCon(QStringLiteral("Errore")),
             qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
    // the figure shown, the figure stored
    QCOMPARE(NumeroDigitato(box->text()).value_or(qQNaN()), atteso);
    QCOMPARE(letto(archivio).toDouble(), atteso);
    if (!partner.isEmpty()) {
        auto* altro = w->findChild<QLineEdit*>(partner);
        QVERIFY(altro);
        const std::optional<double> mostratoPartner = NumeroDigitato(altro->text());
        QVERIFY2(mostratoPartner, qPrintable(altro->text()));
        QCOMPARE(letto(archivioPartner).toDouble(), *mostratoPartner);
    }
}

// A discount above 100 % is refused naming its box, its tab shown and the
// focus in it, the card kept as typed and nothing stored.
void TestCaselleNumeriche::scontoOltreCento()
{
    Cornice c;
    CaricaMessaggi();
    c.archivio();
    QWidget* w = ApriDaVoce(c, QStringLiteral("Menu_06_01"), QStringLiteral("Farina"));
    QVERIFY(w);
    auto* sconto = w->findChild<QLineEdit*>(QStringLiteral("txt1_23"));
    QVERIFY(sconto);
    auto prezzo = [] {
        dao::Recordset rs = G().DB.OpenRecordset(
            QStringLiteral("SELECT Prezzo FROM Prodotti WHERE Descrizione = 'Farina di grano tenero tipo 00'"),
            dao::dbOpenSnapshot);
        return rs.Fields(0).Value().toString();
    };
    const QString prezzoPrima = prezzo();
    sconto->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), sconto, supporto::Attesa());
    QTest::keyClicks(sconto, QStringLiteral("1234,50"));
    QCOMPARE(sconto->text(), QStringLiteral("1234,50"));
    QTest::keyClick(sconto, Qt::Key_Tab);
    RifiutataPerNome(c, w, sconto, QStringLiteral("1234,50"), QStringLiteral("100"));
    QCOMPARE(prezzo(), prezzoPrima);
}

// A selling price the cook types or pastes into the recipe header keeps the
// cook's figure: the box shows it when left, and again once Applica saved
// and read the recipe back; the archive holds it; the partner the window
// recomputed from it (the markup, the food cost) shows what is stored.
void TestCaselleNumeriche::prezzoRicettaDigitato_data()
{
    QTest::addColumn<bool>("costoZero");        // the recipe's products cost nothing
    QTest::addColumn<QString>("casella");
    QTest::addColumn<QString>("tasti");         // "paste:" and a text: Modifica > Incolla
    QTest::addColumn<QString>("colonna");
    QTest::addColumn<double>("atteso");
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QString>("colonnaPartner");

    QTest::newRow("price per kg 1234 typed") << false << "txt1_13" << "1234" << "PrezzoV" << 1234.0 << "txt1_12"
                                             << "Ricarico";
    QTest::newRow("price per kg 1234 pasted") << false << "txt1_13" << "paste:1234" << "PrezzoV" << 1234.0
                                              << "txt1_12" << "Ricarico";
    QTest::newRow("price per kg 17,35 typed") << false << "txt1_13" << "17,35" << "PrezzoV" << 17.35 << "txt1_12"
                                              << "Ricarico";
    QTest::newRow("a la carte 12,5 typed") << false << "txt1_16" << "12,5" << "PrezzoVPorzione" << 12.5 << "txt1_14"
                                           << "DoruVaze";
    QTest::newRow("a la carte 9,99 pasted") << false << "txt1_16" << "paste:9,99" << "PrezzoVPorzione" << 9.99
                                            << "txt1_14" << "DoruVaze";
    QTest::newRow("a la carte 12,5 on a recipe that costs 0")
        << true << "txt1_16" << "12,5" << "PrezzoVPorzione" << 12.5 << "txt1_14" << "DoruVaze";
}

void TestCaselleNumeriche::prezzoRicettaDigitato()
{
    QFETCH(bool, costoZero);
    QFETCH(QString, casella);
    QFETCH(QString, tasti);
    QFETCH(QString, colonna);
    QFETCH(double, atteso);
    QFETCH(QString, partner);
    QFETCH(QString, colonnaPartner);

    Cornice c;
    CaricaMessaggi();
    const supporto::EsempioManuale e = supporto::CucinaManuale();
    if (costoZero)
        G().DB.Execute(QStringLiteral("UPDATE Prodotti SET Prezzo = 0"));
    QWidget* w = ApriDaVoce(c, QStringLiteral("Menu_06_02"), QStringLiteral("Pasta frolla"));
    QVERIFY(w);
    auto* box = w->findChild<QLineEdit*>(casella);
    auto* altro = w->findChild<QLineEdit*>(partner);
    QVERIFY(box && altro && CasellaNumero::di(box));
    auto figura = [](const QLineEdit* l) { return NumeroDigitato(l->text()).value_or(qQNaN()); };
    Immetti(c, box, tasti);
    if (QTest::currentTestFailed())
        return;
    // the cook's figure, and a partner recomputed from it
    QCOMPARE(figura(box), atteso);
    const double partnerMostrato = figura(altro);
    QVERIFY2(!std::isnan(partnerMostrato), qPrintable(altro->text()));
    SalvataInSilenzio(c, w);
    if (QTest::currentTestFailed())
        return;
    // stored as shown, and shown so once the recipe is read back
    QCOMPARE(DellaRicetta(e.frolla, colonna), atteso);
    QCOMPARE(figura(box), atteso);
    QCOMPARE(DellaRicetta(e.frolla, colonnaPartner), partnerMostrato);
    QCOMPARE(figura(altro), partnerMostrato);
}

// A price typed into the recipe header below the cost writes the partner
// that gives it back: a markup with its minus (down to -100 %, a price of
// nothing), a food cost above 100. Applica stores both without a word, and
// the recipe opened again from its menu entry shows them.
void TestCaselleNumeriche::ricettaSottoCosto_data()
{
    QTest::addColumn<QString>("casella");       // the price box
    QTest::addColumn<QString>("partner");       // the box worked out from it
    QTest::addColumn<QString>("costo");         // the label of the cost it is set against
    QTest::addColumn<QString>("colonna");
    QTest::addColumn<QString>("colonnaPartner");
    QTest::addColumn<double>("quota");          // the price as a share of the cost, 0: a price of 0,01
    QTest::newRow("price per kg at 85 % of the cost") << "txt1_13" << "txt1_12" << "lblPnl_7" << "PrezzoV"
                                                      << "Ricarico" << 0.85;
    QTest::newRow("price per kg at half the cost") << "txt1_13" << "txt1_12" << "lblPnl_7" << "PrezzoV"
                                                   << "Ricarico" << 0.5;
    QTest::newRow("price per kg of 0,01") << "txt1_13" << "txt1_12" << "lblPnl_7" << "PrezzoV" << "Ricarico" << 0.0;
    QTest::newRow("a la carte at half the cost") << "txt1_16" << "txt1_14" << "lblPnl_12" << "PrezzoVPorzione"
                                                 << "DoruVaze" << 0.5;
    QTest::newRow("a la carte of 0,01") << "txt1_16" << "txt1_14" << "lblPnl_12" << "PrezzoVPorzione"
                                        << "DoruVaze" << 0.0;
}

void TestCaselleNumeriche::ricettaSottoCosto()
{
    QFETCH(QString, casella);
    QFETCH(QString, partner);
    QFETCH(QString, costo);
    QFETCH(QString, colonna);
    QFETCH(QString, colonnaPartner);
    QFETCH(double, quota);

    Cornice c;
    CaricaMessaggi();
    const supporto::EsempioManuale e = supporto::CucinaManuale();
    QWidget* w = ApriDaVoce(c, QStringLiteral("Menu_06_02"), QStringLiteral("Pasta frolla"));
    QVERIFY(w);
    auto* etichetta = w->findChild<QLabel*>(costo);
    auto* altro = w->findChild<QLineEdit*>(partner);
    auto* prezzo = w->findChild<QLineEdit*>(casella);
    QVERIFY(etichetta && altro && prezzo);
    const std::optional<double> costoMostrato = NumeroDigitato(etichetta->text());
    QVERIFY2(costoMostrato && *costoMostrato > 0, qPrintable(etichetta->text()));
    const QString testo = quota > 0
        ? QLocale(QLocale::Italian, QLocale::Italy).toString(vb::Round(*costoMostrato * quota, 2), 'f', 2)
        : QStringLiteral("0,01");
    const double atteso = *NumeroDigitato(testo);
    Immetti(c, prezzo, testo);
    if (QTest::currentTestFailed())
        return;
    // the partner written gives the price back: a markup with its minus, a
    // food cost above 100
    const std::optional<double> figura = NumeroDigitato(altro->text());
    QVERIFY2(figura, qPrintable(altro->text()));
    if (partner == QLatin1String("txt1_12")) {
        QVERIFY2(*figura < 0 && *figura >= -100 && altro->text().startsWith(QLatin1Char('-')),
                 qPrintable(altro->text()));
        QCOMPARE(vb::Round(*costoMostrato + *costoMostrato / 100 * *figura, 2), atteso);
    } else {
        QVERIFY2(*figura > 100, qPrintable(altro->text()));
        QCOMPARE(vb::Round(100 / *figura * *costoMostrato, 2), atteso);
    }
    QCOMPARE(NumeroDigitato(prezzo->text()).value_or(qQNaN()), atteso);
    SalvataInSilenzio(c, w);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(DellaRicetta(e.frolla, colonnaPartner), *figura);
    QCOMPARE(DellaRicetta(e.frolla, colonna), atteso);
    // opened again from its menu entry: the same partner and price shown
    const QPointer<QWidget> chiusa = w->parentWidget();   // its sub-window
    chiusa->close();
    QTRY_VERIFY_WITH_TIMEOUT(!chiusa, supporto::Attesa());
    w = ApriDaVoce(c, QStringLiteral("Menu_06_02"), QStringLiteral("Pasta frolla"));
    QVERIFY(w);
    altro = w->findChild<QLineEdit*>(partner);
    prezzo = w->findChild<QLineEdit*>(casella);
    QVERIFY(altro && prezzo);
    QCOMPARE(NumeroDigitato(altro->text()).value_or(qQNaN()), *figura);
    QCOMPARE(NumeroDigitato(prezzo->text()).value_or(qQNaN()), atteso);
}

// "Prezzo vendita Kg" at the box's largest figure, typed or pasted, works
// out a markup beyond the markup's box: Applica refuses it naming the price
// it comes from, the price kept as typed and nothing stored. A pasted price
// beyond the box works out no markup at all: the markup shown stays the one
// stored, and a later change of the portion weight saves that one, never a
// markup from the refused figure.
void TestCaselleNumeriche::prezzoKgOltre_data()
{
    QTest::addColumn<QString>("tasti");
    QTest::addColumn<bool>("oltre");           // the price itself beyond its box
    QTest::newRow("999999999 typed") << "999999999" << false;
    QTest::newRow("999999999 pasted") << "paste:999999999" << false;
    QTest::newRow("8334629772,5 pasted") << "paste:8334629772,5" << true;
}

void TestCaselleNumeriche::prezzoKgOltre()
{
    QFETCH(QString, tasti);
    QFETCH(bool, oltre);

    Cornice c;
    CaricaMessaggi();
    const supporto::EsempioManuale e = supporto::CucinaManuale();
    QWidget* w = ApriDaVoce(c, QStringLiteral("Menu_06_02"), QStringLiteral("Pasta frolla"));
    QVERIFY(w);
    auto* ricarico = w->findChild<QLineEdit*>(QStringLiteral("txt1_12"));
    auto* prezzoKg = w->findChild<QLineEdit*>(QStringLiteral("txt1_13"));
    auto* porzione = w->findChild<QLineEdit*>(QStringLiteral("txt1_6"));
    QVERIFY(ricarico && prezzoKg && porzione);
    const QString markupPrima = ricarico->text();
    const double ricaricoArchivio = DellaRicetta(e.frolla, QStringLiteral("Ricarico"));
    const Numeri prima = NumeriArchivio();
    Immetti(c, prezzoKg, tasti);
    if (QTest::currentTestFailed())
        return;
    const QString mostrato = prezzoKg->text();
    if (oltre)
        QCOMPARE(ricarico->text(), markupPrima);
    else
        QVERIFY2(NumeroDigitato(ricarico->text()).value_or(0) > MassimoCifra, qPrintable(ricarico->text()));
    // refused naming the price per kg, the markup's name said too where it
    // is the markup that lies beyond its box
    RifiutataPerNome(c, w, prezzoKg, mostrato,
                     oltre ? QString() : CasellaNumero::di(ricarico)->nome());
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(NumeriArchivio(), prima);
    if (!oltre)
        return;
    // the portion weight changed: the markup stored is the one saved again
    Immetti(c, porzione, QString::number(int(NumeroDigitato(porzione->text()).value_or(100)) + 10));
    if (QTest::currentTestFailed())
        return;
    SalvataInSilenzio(c, w);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(DellaRicetta(e.frolla, QStringLiteral("Ricarico")), ricaricoArchivio);
    QVERIFY(DellaRicetta(e.frolla, QStringLiteral("PrezzoV")) <= MassimoCifra);
}

// The product card's money boxes hold the most a price holds anywhere
// (nine digits) and take ten by typing or pasting. A figure whose partners (the discount from the gross
// cost, the markup from the selling price) or whose recipes (their costs
// per kg and per portion, their selling prices) would lie beyond their
// boxes is refused by Applica as when the box was left: the box the figure
// comes from named, the focus in it, its text kept and nothing stored,
// neither the product nor a recipe; a second Applica refuses it alike.
void TestCaselleNumeriche::prodottoOltreLeCaselle_data()
{
    QTest::addColumn<QStringList>("caselle");   // typed into, in order
    QTest::addColumn<QStringList>("tasti");
    QTest::addColumn<QString>("nominata");      // the box refused, named and focused
    QTest::addColumn<QString>("parola");        // said beside the box's name
    QTest::newRow("net price of ten digits typed")
        << QStringList{"txt1_1"} << QStringList{"9999999999"} << "txt1_1" << "";
    QTest::newRow("net price of ten digits pasted")
        << QStringList{"txt1_1"} << QStringList{"paste:9999999999"} << "txt1_1" << "";
    QTest::newRow("selling price of ten digits typed")
        << QStringList{"txt1_20"} << QStringList{"9999999999"} << "txt1_20" << "";
    // (a price whose selling price, VAT added, stays inside its box)
    QTest::newRow("gross and net 961538460, each inside its box")
        << QStringList{"txt1_22", "txt1_1"} << QStringList{"961538460", "961538460"} << "txt1_1"
        << "Pasta frolla";
}

void TestCaselleNumeriche::prodottoOltreLeCaselle()
{
    QFETCH(QStringList, caselle);
    QFETCH(QStringList, tasti);
    QFETCH(QString, nominata);
    QFETCH(QString, parola);

    Cornice c;
    CaricaMessaggi();
    supporto::CucinaManuale();
    QWidget* w = ApriDaVoce(c, QStringLiteral("Menu_06_01"), QStringLiteral("Farina 00"));
    QVERIFY(w);
    auto* box = w->findChild<QLineEdit*>(nominata);
    QVERIFY(box);
    const Numeri prima = NumeriArchivio();
    for (qsizetype i = 0; i < caselle.size(); ++i) {
        auto* digitata = w->findChild<QLineEdit*>(caselle.at(i));
        QVERIFY(digitata);
        Immetti(c, digitata, tasti.at(i));
        if (QTest::currentTestFailed())
            return;
    }
    const QString mostrato = box->text();
    RifiutataPerNome(c, w, box, mostrato, parola);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(NumeriArchivio(), prima);
    RifiutataPerNome(c, w, box, mostrato, parola);
    QCOMPARE(NumeriArchivio(), prima);
}

// The adjustment window's line, which the walk above cannot keep open: a
// stored adjustment is closed to edits, so each input starts a new one, as
// the cook does. Every number box of the line entry, found once a line is
// shown, takes the input of the walk's table with real keys and by every
// route a figure leaves it: the box left with Tab, the line taken by
// Modifica, the adjustment saved by Applica. The figure the box reads is the
// one the line shows, the count stored and the product's stock; a text that
// reads no figure, or one beyond the box's range, is refused by the box's
// name, its text kept, the line unchanged and nothing stored.
void TestCaselleNumeriche::rettificaOgniVia_data()
{
    QTest::addColumn<int>("ingresso");
    for (qsizetype i = 0; i < Ingressi().size(); ++i)
        if (Ingressi().at(i).modo != Modo::AltX)
            QTest::newRow(Ingressi().at(i).nome) << int(i);
}

void TestCaselleNumeriche::rettificaOgniVia()
{
    QFETCH(int, ingresso);
    const Ingresso& i = Ingressi().at(ingresso);
    Cornice c;
    CaricaMessaggi();
    supporto::CucinaManuale();
    supporto::Inserisci(QStringLiteral("INSERT INTO T_RESPONSABILE (Codice, Descrizione) VALUES (901, 'Anna Valli')"));
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_09_03"));
    QVERIFY(sw);
    auto* w = qobject_cast<Rettifiche*>(sw->widget());
    QVERIFY(w);
    auto* righe = w->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
    auto* modifica = w->findChild<QPushButton*>(QStringLiteral("cmdModificaT"));
    auto* applica = w->findChild<QPushButton*>(QStringLiteral("cmdApplica"));
    QVERIFY(righe && modifica && applica);
    auto casella = [w](const char* nome) { return w->findChild<QLineEdit*>(QLatin1String(nome)); };
    auto scrivi = [](QWidget* campo, const QString& testo) {
        campo->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(campo->hasFocus(), supporto::Attesa());
        QTest::keyClicks(campo, testo);
        QTest::keyClick(campo, Qt::Key_Tab);
    };
    // A new adjustment with one line (18 kg of flour in stock, 20 counted),
    // the line picked for a change: the stock counted again.
    int numero = 0;
    auto nuovaRettifica = [&] {
        c.amb.boxes.clear();
        QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        QVERIFY(casella("txt1_0")->isEnabled());
        scrivi(casella("txt1_0"), QStringLiteral("INV-%1").arg(++numero));
        scrivi(casella("txt1_1"), QStringLiteral("15/3/26"));
        scrivi(w->findChild<QComboBox*>(QStringLiteral("cboResponsabile")), QStringLiteral("Anna Valli"));
        scrivi(w->findChild<QComboBox*>(QStringLiteral("cboProdotto")), QStringLiteral("Farina 00"));
        QCOMPARE(casella("txt1_10")->text(), QStringLiteral("18,000"));
        scrivi(casella("txt1_12"), QStringLiteral("20"));
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdAggiungiT")), Qt::LeftButton);
        QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
        QCOMPARE(righe->topLevelItemCount(), 1);
        ClicRiga(righe, 0);
        QVERIFY(modifica->isEnabled());
    };
    nuovaRettifica();
    if (QTest::currentTestFailed())
        return;
    QStringList nomi;
    for (QLineEdit* box : CaselleDigitabili(w))
        if (CasellaNumero::di(box))
            nomi << box->objectName();
    QVERIFY2(nomi.contains(QStringLiteral("txt1_12")), qPrintable(nomi.join(QLatin1Char(' '))));
    for (const QString& nomeBox : std::as_const(nomi)) {
        if (nomeBox != nomi.first()) {
            nuovaRettifica();
            if (QTest::currentTestFailed())
                return;
        }
        QLineEdit* box = w->findChild<QLineEdit*>(nomeBox);
        CasellaNumero* n = CasellaNumero::di(box);
        const QString nome = n->nome();
        QVERIFY(!nome.isEmpty());
        const std::optional<double> atteso = n->regola().segno ? i.segno : n->regola().decimali ? i.decimali : i.interi;
        const QList<QStringList> righePrima = Righe(righe);
        const Numeri prima = NumeriArchivio();
        const QString inizio = box->text();
        c.amb.boxes.clear();
        Digita(box, i);
        if (i.testo.size() > box->maxLength() || (atteso && std::isnan(*atteso))) {
            // more than the box holds, or a separator it takes no more of:
            // refused in words as typed, the box given back as it was
            // before the entry
            QVERIFY2(c.amb.boxCon(nome), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
            QCOMPARE(box->text(), inizio);
            continue;
        }
        // leaving the box
        c.amb.boxes.clear();
        QTest::keyClick(box, Qt::Key_Tab);
        const QString lasciato = box->text();
        QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
        if (atteso) {
            QVERIFY2(n->valore() && std::fabs(*n->valore() - *atteso) < 1e-9, qPrintable(lasciato));
            QCOMPARE(NumeroDigitato(lasciato), n->valore());
        } else {
            QVERIFY2(!n->valore(), qPrintable(lasciato));
        }
        // taking the line
        QTest::mouseClick(modifica, Qt::LeftButton);
        if (!atteso) {
            QVERIFY2(c.amb.boxCon(nome), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
            QCOMPARE(box->text(), lasciato);
            QCOMPARE(Righe(righe), righePrima);
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), box, supporto::Attesa());
            // the save names the box too, and stores nothing
            c.amb.boxes.clear();
            QTest::mouseClick(applica, Qt::LeftButton);
            QVERIFY2(c.amb.boxCon(nome), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
            QCOMPARE(box->text(), lasciato);
            QVERIFY(box->isEnabled() && !box->isReadOnly());
            QVERIFY(NumeriNuovi(prima, NumeriArchivio()).isEmpty());
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), box, supporto::Attesa());
            continue;
        }
        QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
        // the line shows the figure the box read
        auto mostrata = [&](const QList<QStringList>& elenco) {
            for (const QStringList& r : elenco)
                for (const QString& cella : r)
                    if (const std::optional<double> f = NumeroDigitato(cella); f && std::fabs(*f - *atteso) < 1e-9)
                        return true;
            return false;
        };
        QVERIFY2(mostrata(Righe(righe)), qPrintable(Righe(righe).value(0).join(QLatin1String(" | "))));
        // the save stores it as the count and as the product's stock
        QTest::mouseClick(applica, Qt::LeftButton);
        QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
        QTRY_VERIFY_WITH_TIMEOUT(w->RettificaMostrata(), supporto::Attesa());
        const QHash<QString, QList<double>> nuovi = NumeriNuovi(prima, NumeriArchivio());
        QVERIFY2(nuovi.value(QStringLiteral("RettificaMov.R_NuovaGiacenza")).contains(*atteso),
                 qPrintable(QStringList(nuovi.keys()).join(QLatin1Char(' '))));
        dao::Recordset rs = G().DB.OpenRecordset(
            QStringLiteral("SELECT ext_Giacenza FROM Prodotti_Ext INNER JOIN Prodotti ON Prodotti.Id_Prodotto = "
                           "Prodotti_Ext.ext_Id_Prodotto WHERE Prodotti.Descrizione = 'Farina 00'"),
            dao::dbOpenSnapshot);
        QVERIFY(!rs.Eof());
        QCOMPARE(rs.Fields(0).Value().toDouble(), *atteso);
        // and the stored adjustment shows it
        QVERIFY2(mostrata(Righe(righe)), qPrintable(Righe(righe).value(0).join(QLatin1String(" | "))));
    }
}

void TestCaselleNumeriche::procedureGuidate_data()
{
    supporto::ProcedureGuidate();
}

// The wizards as a cook opens them, File > Nuovo with the setting on, walked
// page by page with Avanti. Every number box found on a page takes the table
// of inputs by real keys; a paste it would not hold ("1e3", "-5", one longer
// than the box, "1.2,5") leaves it as it was; a figure out of its range is
// refused by its name on Avanti or Fine, its text kept, the focus in it and
// nothing stored. Then Fine stores exactly the figure each box shows.
void TestCaselleNumeriche::procedureGuidate()
{
    QFETCH(QString, voce);
    QFETCH(QString, chiave);
    QFETCH(QString, dialogo);
    Cornice c({QStringLiteral("[PREFERENZE]"), chiave + QStringLiteral("=1")});
    CaricaMessaggi();
    supporto::CucinaManuale();
    QVERIFY(c.comando(voce));
    const Numeri primaDelWizard = NumeriArchivio();
    QStringList guasti;
    QList<QPair<QString, double>> figure;   // each box's name and the figure it shows at Fine
    int viste = 0;
    bool visto = false, finito = false;
    auto giro = [&](QDialog* d) {
        auto pulsante = [d](const char* nome) { return d->findChild<QPushButton*>(QLatin1String(nome)); };
        auto nomeDi = [](QLineEdit* box) {
            return QStringLiteral("%1 (%2)").arg(box->objectName(), CasellaNumero::di(box)->nome());
        };
        auto rimetti = [](QLineEdit* box, const QString& testo) {
            box->setFocus(Qt::TabFocusReason);
            box->selectAll();
            box->insert(testo);
            if (box->text() != testo)
                box->setText(testo);
        };
        // what a page asks before Avanti, as the cook gives it: a name in
        // an empty text box, the first entry of each list, an option
        auto compila = [&] {
            for (QLineEdit* box : CaselleDigitabili(d))
                if (!CasellaNumero::di(box) && box->text().isEmpty()) {
                    box->setFocus(Qt::TabFocusReason);
                    QTest::keyClicks(box, QStringLiteral("Torta del giro"));
                }
            for (QComboBox* l : d->findChildren<QComboBox*>())
                if (l->isVisible() && l->isEnabled() && !l->isEditable() && l->currentIndex() < 0 && l->count() > 0) {
                    l->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(l, Qt::Key_Down);
                }
            QList<QRadioButton*> opzioni;
            for (QRadioButton* o : d->findChildren<QRadioButton*>())
                if (o->isVisible() && o->isEnabled())
                    opzioni << o;
            if (!opzioni.isEmpty() && std::none_of(opzioni.begin(), opzioni.end(), [](QRadioButton* o) { return o->isChecked(); }))
                QTest::mouseClick(opzioni.first(), Qt::LeftButton);
        };
        // a product line, where the page takes them: the product picked by
        // its name, its quantity typed (or the one the box holds) and Aggiungi
        auto riga = [&](const QString& quantita) {
            auto* prodotto = d->findChild<QComboBox*>(QStringLiteral("cboIng"));
            auto* q = d->findChild<QLineEdit*>(QStringLiteral("txtI"));
            auto* aggiungi = pulsante("cmdAggiungi");
            if (!prodotto || !prodotto->isVisible() || !q || !aggiungi)
                return;
            // the quantity typed after the product, as the page asks
            const QString figura = quantita.isNull() ? q->text() : quantita;
            prodotto->setFocus(Qt::TabFocusReason);
            prodotto->lineEdit()->selectAll();
            QTest::keyClicks(prodotto->lineEdit(), QStringLiteral("Zucchero"));
            QTest::keyClick(prodotto->lineEdit(), Qt::Key_Tab);
            rimetti(q, QString());
            QTest::keyClicks(q, figura);
            if (!supporto::Quando([aggiungi] { return aggiungi->isEnabled(); })) {
                guasti << QStringLiteral("no line taken: %1 for \"%2\"").arg(q->text(), prodotto->currentText());
                return;
            }
            QTest::mouseClick(aggiungi, Qt::LeftButton);
        };
        auto righe = [d] {
            auto* l = d->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
            return l && l->isVisible() ? l->topLevelItemCount() : -1;
        };
        for (int passo = 0; passo < 20 && d->isVisible(); ++passo) {
            compila();
            if (righe() == 0)
                riga(QStringLiteral("250"));
            for (QLineEdit* box : CaselleDigitabili(d)) {
                CasellaNumero* n = CasellaNumero::di(box);
                if (!n)
                    continue;
                ++viste;
                const QString originale = box->text();
                guasti << EsameIngressi(c, box, nomeDi(box));
                // a paste the box would not hold leaves it as it was
                rimetti(box, QStringLiteral("7"));
                for (const QString& incollato : {QStringLiteral("1e3"), QStringLiteral("-5"),
                                                 QString(box->maxLength() + 1, QLatin1Char('1')), QStringLiteral("1.2,5")}) {
                    // each once the refusal of the one before was answered
                    QCoreApplication::processEvents();
                    box->selectAll();
                    QGuiApplication::clipboard()->setText(incollato);
                    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
                    if (box->text() != QStringLiteral("7"))
                        guasti << QStringLiteral("%1, \"%2\" pasted: \"%3\"").arg(nomeDi(box), incollato, box->text());
                }
                QCoreApplication::processEvents();
                // a figure out of the box's range, typed: Fine (or Avanti
                // before Fine is on) refuses it by the box's name
                const RegolaNumero r = n->regola();
                QString fuori = QString::number(qint64(r.massimo) + 1);
                if (fuori.size() > box->maxLength())
                    fuori = r.minimo > 0 ? QString::number(qint64(r.minimo) - 1) : QString();
                QPushButton* fine = pulsante("cmdFine");
                QPushButton* avanti = pulsante("cmdAvanti");
                if (!fuori.isEmpty()) {
                    rimetti(box, QString());
                    QTest::keyClicks(box, fuori);
                    QPushButton* b = fine->isEnabled() ? fine : avanti->isEnabled() ? avanti : nullptr;
                    if (box->text() != fuori) {
                        guasti << QStringLiteral("%1: \"%2\" typed, \"%3\" shown").arg(nomeDi(box), fuori, box->text());
                    } else if (b) {
                        const Numeri prima = NumeriArchivio();
                        c.amb.boxes.clear();
                        QTest::mouseClick(b, Qt::LeftButton);
                        const QString via = QStringLiteral("%1, \"%2\", %3").arg(nomeDi(box), fuori, b->objectName());
                        if (!d->isVisible() || !box->isVisible())
                            guasti << via + QStringLiteral(": the wizard went on");
                        else if (!c.amb.boxCon(n->nome()))
                            guasti << via + QStringLiteral(": refused without the box's name: ") + c.amb.testi().join(u'|');
                        else if (!supporto::Quando([box] { return QApplication::focusWidget() == box; }))
                            guasti << via + QStringLiteral(": the focus is not in the box");
                        if (box->text() != fuori)
                            guasti << via + QStringLiteral(": the box shows \"%1\"").arg(box->text());
                        if (!NumeriNuovi(prima, NumeriArchivio()).isEmpty())
                            guasti << via + QStringLiteral(": stored");
                        if (!d->isVisible())
                            return;
                    }
                }
                rimetti(box, originale);
                // the figure Fine stores, typed (a line's quantity in whole
                // grams, as a row stores it: a fraction of a gram is refused)
                const bool grammi = box->objectName() == QLatin1String("txtI") && G().Impostazioni.UM != 1;
                const QString finale = r.decimali && !grammi ? QStringLiteral("%1,5").arg(20 + figure.size())
                                                             : QString::number(20 + figure.size());
                rimetti(box, QString());
                QTest::keyClicks(box, finale);
                QTest::keyClick(box, Qt::Key_Tab);
                if (const std::optional<double> v = n->valore())
                    figure << qMakePair(box->objectName(), *v);
                else
                    guasti << QStringLiteral("%1: \"%2\" read as no figure").arg(nomeDi(box), finale);
            }
            // the figure left in a line's quantity goes into a line
            if (righe() > 0)
                riga(QString());
            if (!pulsante("cmdAvanti")->isEnabled())
                break;
            QTest::mouseClick(pulsante("cmdAvanti"), Qt::LeftButton);
        }
        // what Fine stores: the boxes that still show their figure
        QList<QPair<QString, double>> mostrate;
        for (const auto& [nome, v] : std::as_const(figure))
            if (auto* box = d->findChild<QLineEdit*>(nome); box && !box->text().trimmed().isEmpty())
                mostrate << qMakePair(nome, v);
        figure = mostrate;
        c.amb.boxes.clear();
        QTest::mouseClick(pulsante("cmdFine"), Qt::LeftButton);
        finito = !d->isVisible();
    };
    const auto guardia = supporto::NelDialogo(c.m.get(), dialogo, [&](QDialog* d) {
        visto = true;
        giro(d);
    });
    c.amb.risposte = {6};
    QVERIFY(c.m->EseguiVoce(QStringLiteral("Menu_01_01")) || visto);
    QVERIFY2(visto, "the wizard did not open");
    for (const QString& g : std::as_const(guasti))
        qWarning("%s", qPrintable(g));
    QVERIFY2(guasti.isEmpty(), qPrintable(guasti.join(QLatin1Char('\n'))));
    QVERIFY2(viste > 0, "no number box found");
    QVERIFY2(finito, qPrintable(QStringLiteral("Fine did not store: ") + c.amb.testi().join(u'|')));
    // each box's figure is stored as it showed
    const QHash<QString, QList<double>> nuovi = NumeriNuovi(primaDelWizard, NumeriArchivio());
    for (const auto& [nome, v] : std::as_const(figure)) {
        bool trovata = false;
        for (const QList<double>& l : nuovi)
            trovata = trovata || l.contains(v);
        QVERIFY2(trovata, qPrintable(QStringLiteral("%1 showed %2, not stored").arg(nome).arg(v)));
    }
    QVERIFY(!figure.isEmpty());
}

// A stock document whose lines, each within its box, add up past the total
// the window shows under them: the save is refused naming the total, its
// figure and the lines it is the sum of; the line kept as changed, the
// document still to save, nothing stored.
void TestCaselleNumeriche::documentoOltreTotale()
{
    Cornice c;
    CaricaMessaggi();
    const supporto::EsempioManuale e = supporto::CucinaManuale();
    // the dairy's delivery note, of the first kind of document the kitchen has
    G().DB.Execute(QStringLiteral("UPDATE Carico SET CodDocumento = (SELECT Min(Codice) FROM T_DOCUMENTI) "
                                  "WHERE Id_Carico = %1").arg(e.carico));
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_09_02"));
    auto* d = sw ? qobject_cast<Carico*>(sw->widget()) : nullptr;
    QVERIFY(d && d->ApriCaricoScarico(qint32(e.carico)));
    Ui::Carico* u = d->controlli();
    const Numeri prima = NumeriArchivio();
    // the butter's line: 1000 at 999.999,99, a line total its box holds
    ClicRiga(u->ListView1, 0);
    QVERIFY(u->cmdModificaT->isEnabled());
    Immetti(c, u->txt1_10, QStringLiteral("1000"));
    Immetti(c, u->txt1_12, QStringLiteral("999999,99"));
    QCOMPARE(u->txt1_13->text(), QStringLiteral("999.999.990,00"));
    c.amb.boxes.clear();
    QTest::mouseClick(u->cmdModificaT, Qt::LeftButton);
    QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
    const QList<QStringList> righe = Righe(u->ListView1);
    QCOMPARE(righe.value(0).value(5), QStringLiteral("999.999.990,00"));
    QCOMPARE(u->lblTotale->text(), QStringLiteral("1.000.000.005,00"));

    c.amb.boxes.clear();
    QTest::mouseClick(u->cmdApplica, Qt::LeftButton);
    const QString detto = c.amb.testi().join(QLatin1Char('\n'));
    QCOMPARE(c.amb.boxes.size(), 1);
    for (const char* parola : {"Totale Documento", "1.000.000.005,00", "999.999.999,00", "Burro", "999.999.990,00",
                               "Uova", "15,00"})
        QVERIFY2(detto.contains(QString::fromUtf8(parola)), qPrintable(parola + QStringLiteral(": ") + detto));
    QVERIFY(u->cmdApplica->isEnabled());
    QCOMPARE(Righe(u->ListView1), righe);
    QVERIFY2(NumeriNuovi(prima, NumeriArchivio()).isEmpty(), "the refused document stored a figure");

    // the same lines within the total are stored as shown
    ClicRiga(u->ListView1, 0);
    Immetti(c, u->txt1_10, QStringLiteral("100"));
    Immetti(c, u->txt1_12, QStringLiteral("999999,99"));
    QTest::mouseClick(u->cmdModificaT, Qt::LeftButton);
    c.amb.boxes.clear();
    QTest::mouseClick(u->cmdApplica, Qt::LeftButton);
    QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
    QTRY_VERIFY_WITH_TIMEOUT(!u->cmdApplica->isEnabled(), supporto::Attesa());
    dao::Recordset rs = G().DB.OpenRecordset(
        QStringLiteral("SELECT Importo FROM Carico WHERE Id_Carico = %1").arg(e.carico), dao::dbOpenSnapshot);
    QVERIFY(!rs.Eof());
    QCOMPARE(rs.Fields(0).Value().toDouble(), 99999999.0 + 15.0);
    QCOMPARE(u->lblTotale->text(), QStringLiteral("100.000.014,00"));
}

// The butter's line of a delivery note, its unit cost typed by the cook,
// then a product picked from the product list with the mouse, the product
// having no price or a price of 0. The butter picked again: the typed cost
// and its total stay, and are stored. The eggs picked instead: the butter's
// cost and total do not stay as the eggs' (taken away, the status line
// says so); the eggs' cost typed is stored with its total.
void TestCaselleNumeriche::prodottoRiscelto_data()
{
    QTest::addColumn<QString>("prezzo");   // the products' price, as stored
    QTest::addColumn<bool>("altro");       // the eggs picked instead of the butter
    for (const char* prezzo : {"NULL", "0"}) {
        QTest::addRow("the same product, price %s", prezzo) << QString::fromLatin1(prezzo) << false;
        QTest::addRow("another product, price %s", prezzo) << QString::fromLatin1(prezzo) << true;
    }
}

void TestCaselleNumeriche::prodottoRiscelto()
{
    QFETCH(QString, prezzo);
    QFETCH(bool, altro);
    Cornice c;
    CaricaMessaggi();
    const supporto::EsempioManuale e = supporto::CucinaManuale();
    // the dairy's delivery note, of the first kind of document the kitchen has
    G().DB.Execute(QStringLiteral("UPDATE Carico SET CodDocumento = (SELECT Min(Codice) FROM T_DOCUMENTI) "
                                  "WHERE Id_Carico = %1").arg(e.carico));
    G().DB.Execute(QStringLiteral("UPDATE Prodotti SET Prezzo = %1 WHERE Descrizione IN ('Burro', 'Uova')").arg(prezzo));
    const qint64 uova = supporto::ValoreQuery(G().DB, QStringLiteral("SELECT Id_Prodotto FROM Prodotti WHERE Descrizione = 'Uova'")).toLongLong();
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_09_02"));
    auto* d = sw ? qobject_cast<Carico*>(sw->widget()) : nullptr;
    QVERIFY(d && d->ApriCaricoScarico(qint32(e.carico)));
    Ui::Carico* u = d->controlli();
    // the butter's line: 10 at a cost the cook types
    ClicRiga(u->ListView1, 0);
    QCOMPARE(u->cboProdotto->currentText(), QStringLiteral("Burro"));
    Immetti(c, u->txt1_12, QStringLiteral("6,25"));
    QCOMPARE(u->txt1_13->text(), QStringLiteral("62,50"));
    c.m->PannelloStato()->clear();

    // the product picked from its list
    QComboBox* prodotto = u->cboProdotto;
    MostraControllo(prodotto);
    QTRY_VERIFY_WITH_TIMEOUT(prodotto->hasFocus(), supporto::Attesa());
    if (altro) {
        prodotto->lineEdit()->selectAll();
        QTest::keyClicks(prodotto, QStringLiteral("Uova"));
    }
    QTest::keyClick(prodotto, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(prodotto->view()->isVisible(), supporto::Attesa());
    const int voce = prodotto->findText(altro ? QStringLiteral("Uova") : QStringLiteral("Burro"));
    QVERIFY(voce >= 0);
    supporto::ScegliNellElenco(prodotto, voce);
    QVERIFY(supporto::Assestato());
    QCOMPARE(u->Label2->text(), QString::number(altro ? uova : e.burro));
    QCOMPARE(c.amb.testi(), QStringList());
    if (altro) {
        // the butter's figures gone; the eggs' price as it is (0,00 for 0)
        QCOMPARE(u->txt1_12->text(), prezzo == QLatin1String("0") ? QStringLiteral("0,00") : QString());
        QCOMPARE(u->txt1_13->text(), QString());
        QCOMPARE(c.m->PannelloStato()->text().trimmed(), TestoMessaggio(1118));
        Immetti(c, u->txt1_12, QStringLiteral("0,35"));
        QCOMPARE(u->txt1_13->text(), QStringLiteral("3,50"));
    } else {
        QCOMPARE(u->txt1_12->text(), QStringLiteral("6,25"));
        QCOMPARE(u->txt1_13->text(), QStringLiteral("62,50"));
        QCOMPARE(c.m->PannelloStato()->text().trimmed(), QString());
    }
    QVERIFY(u->cmdModificaT->isEnabled());
    QTest::mouseClick(u->cmdModificaT, Qt::LeftButton);
    QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
    QTest::mouseClick(u->cmdApplica, Qt::LeftButton);
    QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
    QTRY_VERIFY_WITH_TIMEOUT(!u->cmdApplica->isEnabled(), supporto::Attesa());

    // the line of 10 as stored: its product, cost and total
    dao::Recordset rs = G().DB.OpenRecordset(
        QStringLiteral("SELECT M_Id_Prodotto, M_CostoUnitario, M_CostoTotale FROM Movimenti WHERE M_Id_Carico = %1 "
                       "AND M_Quantita = 10").arg(e.carico),
        dao::dbOpenSnapshot);
    QVERIFY(!rs.Eof());
    QCOMPARE(rs.Fields(0).Value().toLongLong(), altro ? uova : e.burro);
    QCOMPARE(rs.Fields(1).Value().toDouble(), altro ? 0.35 : 6.25);
    QCOMPARE(rs.Fields(2).Value().toDouble(), altro ? 3.5 : 62.5);
    rs.MoveNext();
    QVERIFY(rs.Eof());
}

// The adjustment window shares the product pick: a line of flour, 18 kg in
// stock, 20 counted by the cook; the flour, priced 0, picked again from the
// product list with the mouse. The count typed stays, the stock held is
// the archive's, and both are stored as shown.
void TestCaselleNumeriche::prodottoRisceltoRettifica()
{
    Cornice c;
    CaricaMessaggi();
    supporto::CucinaManuale();
    supporto::Inserisci(QStringLiteral("INSERT INTO T_RESPONSABILE (Codice, Descrizione) VALUES (901, 'Anna Valli')"));
    G().DB.Execute(QStringLiteral("UPDATE Prodotti SET Prezzo = 0 WHERE Descrizione = 'Farina 00'"));
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_09_03"));
    auto* w = sw ? qobject_cast<Rettifiche*>(sw->widget()) : nullptr;
    QVERIFY(w);
    auto* righe = w->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
    auto* aggiungi = w->findChild<QPushButton*>(QStringLiteral("cmdAggiungiT"));
    auto* applica = w->findChild<QPushButton*>(QStringLiteral("cmdApplica"));
    auto* prodotto = w->findChild<QComboBox*>(QStringLiteral("cboProdotto"));
    QVERIFY(righe && aggiungi && applica && prodotto);
    auto casella = [w](const char* nome) { return w->findChild<QLineEdit*>(QLatin1String(nome)); };
    auto scrivi = [](QWidget* campo, const QString& testo) {
        campo->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(campo->hasFocus(), supporto::Attesa());
        QTest::keyClicks(campo, testo);
        QTest::keyClick(campo, Qt::Key_Tab);
    };
    c.amb.boxes.clear();
    QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    QVERIFY(casella("txt1_0")->isEnabled());
    scrivi(casella("txt1_0"), QStringLiteral("INV-1"));
    scrivi(casella("txt1_1"), QStringLiteral("15/3/26"));
    scrivi(w->findChild<QComboBox*>(QStringLiteral("cboResponsabile")), QStringLiteral("Anna Valli"));
    scrivi(prodotto, QStringLiteral("Farina 00"));
    QCOMPARE(casella("txt1_10")->text(), QStringLiteral("18,000"));
    Immetti(c, casella("txt1_12"), QStringLiteral("20"));
    const QString contata = casella("txt1_12")->text();
    QCOMPARE(NumeroDigitato(contata), std::optional<double>(20));

    // the flour picked again from its list
    MostraControllo(prodotto);
    QTRY_VERIFY_WITH_TIMEOUT(prodotto->hasFocus(), supporto::Attesa());
    QTest::keyClick(prodotto, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(prodotto->view()->isVisible(), supporto::Attesa());
    const int voce = prodotto->findText(QStringLiteral("Farina 00"));
    QVERIFY(voce >= 0);
    supporto::ScegliNellElenco(prodotto, voce);
    QVERIFY(supporto::Assestato());
    QCOMPARE(c.amb.testi(), QStringList());
    QCOMPARE(casella("txt1_12")->text(), contata);
    QCOMPARE(casella("txt1_10")->text(), QStringLiteral("18,000"));

    QTest::mouseClick(aggiungi, Qt::LeftButton);
    QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
    QCOMPARE(righe->topLevelItemCount(), 1);
    QTest::mouseClick(applica, Qt::LeftButton);
    QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
    QTRY_VERIFY_WITH_TIMEOUT(w->RettificaMostrata(), supporto::Attesa());
    dao::Recordset rs = G().DB.OpenRecordset(
        QStringLiteral("SELECT R_GiacenzaAttuale, R_NuovaGiacenza FROM RettificaMov INNER JOIN Prodotti ON "
                       "Prodotti.Id_Prodotto = RettificaMov.R_Id_Prodotto WHERE Prodotti.Descrizione = 'Farina 00'"),
        dao::dbOpenSnapshot);
    QVERIFY(!rs.Eof());
    QCOMPARE(rs.Fields(0).Value().toDouble(), 18.0);
    QCOMPARE(rs.Fields(1).Value().toDouble(), 20.0);
    rs.MoveNext();
    QVERIFY(rs.Eof());
}

// A menu and a quote priced below their cost: a price of a cent or half the
// cost per cover is saved as typed, the food cost it means (above 100)
// stored and shown in its box, as the recipe window saves its own.
void TestCaselleNumeriche::sottoCosto_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("prezzo");        // the price box typed
    QTest::addColumn<QString>("costo");         // the label showing the cost per cover
    QTest::addColumn<QString>("doruVaze");      // the food-cost box
    QTest::addColumn<QString>("colonna");       // the food cost as stored
    QTest::addColumn<QString>("colonnaPrezzo");
    QTest::addColumn<double>("quota");          // the price as a share of the cost, 0: a cent
    QTest::addColumn<double>("scala");          // the products' prices multiplied by
    QTest::addColumn<bool>("oltre");            // the food cost beyond its box: refused by the price

    const QString menu = QStringLiteral("SELECT %1 FROM Menu WHERE Descrizione = 'Pranzo di nozze Bianchi'");
    const QString preventivo = QStringLiteral("SELECT %1 FROM Preventivi WHERE Descrizione = 'Matrimonio Bianchi'");
    // a cent, half the cost; a cent against a cost a hundred times higher
    // (a food cost of more digits than a percentage); a cent against a cost
    // whose food cost no box holds
    const struct { const char* come; double quota, scala; bool oltre; } casi[] = {
        {"a cent", 0, 1, false}, {"half the cost", 0.5, 1, false},
        {"a cent, cost x100", 0, 100, false}, {"a cent, cost x1000000", 0, 1e6, true}};
    for (const auto& k : casi) {
        QTest::newRow(qPrintable(QStringLiteral("menu per cover, ") + QLatin1String(k.come)))
            << "Menu_06_03" << "Pranzo di nozze Bianchi" << "txtPrezzoVCop" << "pnl2_7" << "txtDoruVaze"
            << menu.arg(QStringLiteral("DoruVaze")) << menu.arg(QStringLiteral("PrezzoVCop")) << k.quota << k.scala
            << k.oltre;
        QTest::newRow(qPrintable(QStringLiteral("quote final price, ") + QLatin1String(k.come)))
            << "Menu_02_01" << "Matrimonio Bianchi" << "txt1_8" << "lblPnl_1" << "txt1_3"
            << preventivo.arg(QStringLiteral("PercDoruVaze")) << preventivo.arg(QStringLiteral("CostoCoperto"))
            << k.quota << k.scala << k.oltre;
    }
}

void TestCaselleNumeriche::sottoCosto()
{
    QFETCH(QString, voce);
    QFETCH(QString, record);
    QFETCH(QString, prezzo);
    QFETCH(QString, costo);
    QFETCH(QString, doruVaze);
    QFETCH(QString, colonna);
    QFETCH(QString, colonnaPrezzo);
    QFETCH(double, quota);
    QFETCH(double, scala);
    QFETCH(bool, oltre);

    Cornice c;
    CaricaMessaggi();
    supporto::CucinaManuale();
    G().DB.Execute(QStringLiteral("UPDATE Prodotti SET Prezzo = Prezzo * %1").arg(scala));
    QWidget* w = ApriDaVoce(c, voce, record);
    QVERIFY(w);
    auto* box = w->findChild<QLineEdit*>(prezzo);
    auto* fc = w->findChild<QLineEdit*>(doruVaze);
    auto* etichetta = w->findChild<QLabel*>(costo);
    QVERIFY(box && fc && etichetta);
    const std::optional<double> costoCoperto = NumeroDigitato(etichetta->text());
    QVERIFY2(costoCoperto && *costoCoperto > 0.02, qPrintable(etichetta->text()));
    const double atteso = quota > 0 ? vb::Round(*costoCoperto * quota, 2) : 0.01;
    const QString testo = QLocale(QLocale::Italian, QLocale::Italy).toString(atteso, 'f', 2);
    Immetti(c, box, testo);
    if (QTest::currentTestFailed())
        return;
    const std::optional<double> quotaCosto = NumeroDigitato(fc->text());
    QVERIFY2(quotaCosto && *quotaCosto > 100, qPrintable(fc->text()));
    // the food cost shown whole: the cost grossed up by VAT over the price
    QVERIFY2(*quotaCosto > *costoCoperto * 100 / atteso, qPrintable(fc->text()));
    auto letto = [](const QString& sql) {
        dao::Recordset rs = G().DB.OpenRecordset(sql, dao::dbOpenSnapshot);
        return rs.Eof() ? qQNaN() : rs.Fields(0).Value().toDouble();
    };
    if (oltre) {
        // named by the price, the cook's figure kept, nothing stored
        const double prima = letto(colonna);
        RifiutataPerNome(c, w, box, box->text(), CasellaNumero::di(fc)->nome());
        QCOMPARE(letto(colonna), prima);
        return;
    }
    c.amb.boxes.clear();
    auto* applica = w->findChild<QPushButton*>(QStringLiteral("cmdApplica"));
    QVERIFY(applica && applica->isEnabled());
    QTest::mouseClick(applica, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!applica->isEnabled(), supporto::Attesa());
    // (a question the save asks, answered Yes, is no refusal)
    for (const QLineEdit* nominata : {box, fc})
        QVERIFY2(!c.amb.boxCon(CasellaNumero::di(nominata)->nome()),
                 qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
    // stored as worked out, and shown so once the record is read back
    QCOMPARE(letto(colonna), *quotaCosto);
    QCOMPARE(NumeroDigitato(fc->text()).value_or(qQNaN()), *quotaCosto);
    QCOMPARE(letto(colonnaPrezzo), atteso);
    QCOMPARE(NumeroDigitato(box->text()).value_or(qQNaN()), atteso);
}

// Covers beyond the covers box ("da 1 a 999"), however many digits: leaving
// the box works nothing out from them (the lines keep their portions, the
// menu its price), and the save is refused by the box's own name and range,
// the text kept as typed and nothing stored.
void TestCaselleNumeriche::copertiOltreCasella_data()
{
    QTest::addColumn<QString>("coperti");
    QTest::newRow("1000") << "1000";
    QTest::newRow("999999999") << "999999999";
    QTest::newRow("2147483648") << "2147483648";
    QTest::newRow("9999999999") << "9999999999";
}

void TestCaselleNumeriche::copertiOltreCasella()
{
    QFETCH(QString, coperti);
    Cornice c;
    CaricaMessaggi();
    supporto::CucinaManuale();
    QWidget* w = ApriDaVoce(c, QStringLiteral("Menu_06_03"), QStringLiteral("Pranzo di nozze Bianchi"));
    QVERIFY(w);
    auto* box = w->findChild<QLineEdit*>(QStringLiteral("txt1_1"));
    auto* prezzoMenu = w->findChild<QLineEdit*>(QStringLiteral("txtPrezzoVMenu"));
    auto* costoMenu = w->findChild<QLabel*>(QStringLiteral("pnl2_19"));
    QVERIFY(box && prezzoMenu && costoMenu);
    const QString prezzoPrima = prezzoMenu->text();
    const QString costoPrima = costoMenu->text();
    const Numeri prima = NumeriArchivio();
    c.amb.boxes.clear();
    Immetti(c, box, coperti);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(box->text(), coperti);
    QCOMPARE(prezzoMenu->text(), prezzoPrima);
    QCOMPARE(costoMenu->text(), costoPrima);
    RifiutataPerNome(c, w, box, coperti, QStringLiteral("999"));
    QVERIFY2(!c.amb.boxCon(QStringLiteral("2.147.483.647")), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
    QCOMPARE(prezzoMenu->text(), prezzoPrima);
    QVERIFY2(NumeriNuovi(prima, NumeriArchivio()).isEmpty(), "refused covers stored a figure");
}

QTEST_MAIN(TestCaselleNumeriche)
#include "tst_casellenumeriche.moc"
