// The menu list of the list print dialog (ElencoMenu.rpt of the archive
// folder), printed to PDF with and without the type filter and read back;
// and what the menu window gives the card prints: the menu it shows, its
// type, and the print items switched with it.

#include "menus/Menu.h"
#include "platform/report/PdfText.h"
#include "printing/ArchivioSchede.h"
#include "printing/FrmStampeMenu.h"
#include "printing/Registra.h"
#include "printing/ControlloReport.h"
#include "printing/StampaReport.h"
#include "services/Finestre.h"
#include "services/Impostazioni.h"
#include "shell/Comandi.h"

#include <QApplication>
#include <QTimer>

#include <QTest>

namespace {

// Types 010 and 030 have one menu each and type 020 has two, so a filter on 020 gives a different
// count from the whole list. Menu 4 has NULL covers and zero costs, and must still be listed. The
// stored totals agree with covers times unit cost: 120 x 9.12 = 1094.4.
const char* kRighe =
    "INSERT INTO T_TipoMenu (Id_TipoMenu, Descrizione) VALUES ('010', 'Menu alla carta'), ('020', 'Banchetto'),"
    " ('030', 'Matrimonio');"
    "INSERT INTO Menu (Id_Menu, Descrizione, Id_TipoMenu, Coperti, GrammaturaUsata, DoruVaze, CostoCoperto,"
    " CostoMenu, Data) VALUES"
    " (1, 'Cena aziendale', '020', 120, '2', 30, 9.12, 1094.4, '2024-03-05'),"
    " (2, 'Pranzo della domenica', '020', 40, '1', 27.5, 1234.5, 49380, '2024-04-01'),"
    " (3, 'Nozze Rossi', '030', 200, '2', 25, 45, 9000, '2024-06-15'),"
    " (4, 'Carta estiva', '010', NULL, '1', 0, 0, 0, '2024-05-01');";

// Prints the list and returns the PDF's text, which callers join before searching so that page
// breaks don't matter. An empty formula selects every menu. The archive path is read inside the
// lambda, when the print runs, so the environment must already exist.
QStringList stampa(AmbienteStampe& a, const QString& formula)
{
    return StampaSuPdf(a, [&] {
        StampaReport(G().Impostazioni.PercorsoArchivi + QStringLiteral("ElencoMenu.rpt"),
                     QStringLiteral("Elenco Completo Menu"), formula);
    });
}

} // namespace

// Variadic because the preprocessor splits the braced cell list at its commas; __VA_ARGS__ puts it
// back together. A failure shows the whole text and returns from the calling function, so use it
// directly in a test slot.
#define RIGA(testo, ...) QVERIFY2(hasLine(testo, __VA_ARGS__), qPrintable(testo))

// Each slot builds its own archive, so no test depends on rows or windows left by another.
class TestStampeMenu : public QObject {
    Q_OBJECT
private slots:
    void elencoCompleto();
    void elencoDiUnTipo();
    void menuPerLeStampe();
    void menuDaTavolaDallaFinestra();
};

void TestStampeMenu::elencoCompleto()
{
    AmbienteStampe a;
    a.esegui(QString::fromUtf8(kRighe));
    const QStringList pagine = stampa(a, QString());
    QVERIFY(a.boxes.isEmpty());
    QVERIFY(!pagine.isEmpty());
    const QString t = pagine.join(QString());
    QVERIFY2(t.contains(QStringLiteral("Elenco Completo Menu")), qPrintable(t));
    QVERIFY(t.contains(QStringLiteral("Trattoria da Mario")));
    // The cells are expected in regional form: day first, a dot for thousands, a comma for
    // decimals. 1094.4 is stored and 1.094,40 is printed.
    RIGA(t, {"Cena aziendale", "05/03/2024", "120", "9,12", "1.094,40", "30,00"});
    RIGA(t, {"Pranzo della domenica", "01/04/2024", "40", "1.234,50", "49.380,00", "27,50"});
    RIGA(t, {"Nozze Rossi", "15/06/2024", "200"});
    QVERIFY(t.contains(QStringLiteral("Carta estiva")));
    // By type, each type's menus together under its name, in description order.
    QVERIFY(t.indexOf(QStringLiteral("Menu alla carta")) < t.indexOf(QStringLiteral("Carta estiva")));
    QVERIFY(t.indexOf(QStringLiteral("Cena aziendale")) < t.indexOf(QStringLiteral("Pranzo della domenica")));
    QVERIFY(t.indexOf(QStringLiteral("Pranzo della domenica")) < t.indexOf(QStringLiteral("Matrimonio")));
    QVERIFY(t.contains(QStringLiteral("Menu: 4")));
}

void TestStampeMenu::elencoDiUnTipo()
{
    AmbienteStampe a;
    a.esegui(QString::fromUtf8(kRighe));
    // The type code is text, so the formula quotes it; '020' keeps menus 1 and 2 and drops 3 and
    // 4.
    const QStringList pagine = stampa(a, QStringLiteral("{T_TipoMenu.Id_TipoMenu} = '020'"));
    QVERIFY(a.boxes.isEmpty());
    const QString t = pagine.join(QString());
    QVERIFY(t.contains(QStringLiteral("Cena aziendale")));
    QVERIFY(t.contains(QStringLiteral("Pranzo della domenica")));
    QVERIFY(!t.contains(QStringLiteral("Nozze Rossi")));
    QVERIFY(!t.contains(QStringLiteral("Carta estiva")));
    QVERIFY2(t.contains(QStringLiteral("2 menu")), qPrintable(t));
}

void TestStampeMenu::menuPerLeStampe()
{
    AmbienteStampe a;
    a.esegui(QString::fromUtf8(kRighe));
    ApriArchivio();
    {
        // The inner block destroys the window before the archive is closed below it.
        Menu w;
        QVariant v;
        QVERIFY(Finestre().chiama(&w, proc::MenuSelezionato, {}, &v));
        // With no menu opened the answer is still a pair: id -1 and an empty type.
        QCOMPARE(v.toStringList(), (QStringList{"-1", ""}));
        w.ApriMenu(QStringLiteral("3"));
        QVERIFY(Finestre().chiama(&w, proc::MenuSelezionato, {}, &v));
        QCOMPARE(v.toStringList(), (QStringList{"3", "030"}));
        bool abilita = true;
        w.AggiornaPulsanti(abilita);
        QVERIFY(abilita);
        // A new menu has nothing stored to print.
        w.Nuovo();
        // Set back to true so that the false expected next can only come from the call.
        abilita = true;
        w.AggiornaPulsanti(abilita);
        QVERIFY(!abilita);
        QVERIFY(Finestre().chiama(&w, proc::MenuSelezionato, {}, &v));
        QCOMPARE(v.toStringList().value(0), QStringLiteral("-1"));
    }
    ChiudiArchivio();
}

void TestStampeMenu::menuDaTavolaDallaFinestra()
{
    // The table menu of the menu the window shows, through the print
    // command the printing subsystem registers, Italian asked. The menu
    // holds a product of the recipe's number beside the recipe: both are
    // lines of it, shown by the window and printed.
    ArchivioSchede a(QStringLiteral(
        "INSERT INTO T_TipoMenu VALUES ('010', 'Menu alla carta'), ('020', 'Banchetto');"
        "INSERT INTO Menu_Ricette (Id_Menu, Id_Gruppo, Id_Ricetta, Descrizione, Tipo, Porzioni_Coperti, "
        "GrammaturaUsata, Posizione, Importo) VALUES (6, 'G010', 10, 'Grissini', 'P', 1, '1', 4, 3);"));
    // Must precede the lookup below: the command is found only once printing has registered it.
    printing::Registra();
    {
        Menu w;
        QVERIFY(shell::Registro::istanza().comandoDisponibile(QStringLiteral("Menu_03_03_02")));
        w.ApriMenu(QStringLiteral("6"));
        QCOMPARE(w.MenuSelezionato(), (QStringList{"6", "010"}));
        ControlloReport& c = ControlloReport::Istanza();
        // The report control is a shared instance, so the destination and file set here are the
        // ones the command prints to.
        c.setDestination(ControlloReport::File);
        c.FileDestinazione = a.percorso(QStringLiteral("tavola.pdf"));
        QTimer utente;
        int dialoghi = 0;
        // The command blocks while its modal dialog is open, so the confirm click has to come from
        // a timer that ticks in the dialog's own event loop. The cast ignores any other modal
        // window.
        QObject::connect(&utente, &QTimer::timeout, [&] {
            if (auto* d = qobject_cast<FrmStampeMenu*>(QApplication::activeModalWidget())) {
                ++dialoghi;
                d->cmdConferma->click();
            }
        });
        utente.start(5);
        shell::Registro::istanza().comando(QStringLiteral("Menu_03_03_02"))();
        utente.stop();
        // Exactly one tick found the dialog: it did open, and one click was enough to close it.
        QCOMPARE(dialoghi, 1);
        QVERIFY2(a.boxes.isEmpty(), qPrintable(a.boxes.isEmpty() ? QString() : a.boxes.last().testo));
        QCOMPARE(QFileInfo(c.ReportFileName).fileName(), QStringLiteral("MenuC.rpt"));
        const QString t = pdfPages(c.FileDestinazione).join(QString());
        QVERIFY2(t.contains(QStringLiteral("Carta del giorno")), qPrintable(t));
        RIGA(t, {"Tagliatelle al ragù", "18,00"});
        // The product line added above, with amount 3, prints beside the recipe although both
        // carry number 10.
        RIGA(t, {"Grissini", "3,00"});
        QVERIFY(!t.contains(QStringLiteral("Pranzo di nozze")));
    }
    ChiudiArchivio();
}

QTEST_MAIN(TestStampeMenu)
#include "tst_stampemenu.moc"
