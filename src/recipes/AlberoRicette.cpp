/*
 * Fills a keyed tree with the archive's recipes, grouped by course and, inside the base-recipe
 * course, by kind. CostruisciAlbero empties the tree and rebuilds it from rows sorted by course,
 * kind and description, while NodoPadre and AggiungiRicetta together place one recipe in a tree
 * that already stands. Both paths look nodes up by keys from the same Chiave functions, so a
 * change to a key format must reach every function that builds or takes apart a key.
 */
#include "recipes/AlberoRicette.h"
#include "services/Lingua.h"

#include "platform/dao/dao.h"
#include "platform/widgets/CodedItems.h"
#include "recipes/SchedaRicetta.h"
#include "services/ComboArchivio.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Messaggi.h"

#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>

using widgets::KeyedTree;
using widgets::TreeNode;

namespace albero_ricette {

namespace {

// Six is a minimum width, not a limit: 200 gives "000200", while 1234567 keeps its seven digits.
QString SeiCifre(qint64 n)
{
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

QIcon Disegna(const QColor& colore, bool cartella, bool scelta)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(colore.darker(160), 1));
    g.setBrush(scelta ? colore.lighter(130) : colore);
    if (cartella) {
        g.drawRect(1, 4, 14, 10);
        g.drawRect(1, 2, 6, 2);
    } else {
        g.drawRect(3, 1, 10, 14);
        g.drawLine(5, 5, 11, 5);
        g.drawLine(5, 8, 11, 8);
        g.drawLine(5, 11, 9, 11);
    }
    // The pen changes only after the shape is drawn, so the red underline of a selected node
    // leaves the outline in its own colour.
    if (scelta) {
        g.setPen(QPen(Qt::darkRed, 2));
        g.drawLine(2, 15, 14, 15);
    }
    return QIcon(p);
}

// The condition that keeps only a recipe's first classification row (the
// one the recipe window shows) of the table named `tabella`.
QString PrimaClassificazione(const QString& tabella)
{
    // Both places take the same name, so the caller may pass a table or its alias; C2 is taken by
    // the subquery and must not be the name passed.
    return QStringLiteral("%1.Id_Classificazione = (SELECT Min(C2.Id_Classificazione) FROM Classificazioni AS C2 "
                          "WHERE C2.Id_Ricetta = %1.Id_Ricetta)").arg(tabella);
}

} // namespace

QString ChiavePortata(const QString& codicePortata)
{
    // A code of three digits, as the course table writes them, gives its
    // number in six digits; any other code (another tool's "20", "A1")
    // keys a node of its own rather than taking that of "020".
    const QString codice = codicePortata.trimmed();
    static const QRegularExpression treCifre(QStringLiteral("^[0-9]{3}$"));
    if (treCifre.match(codice).hasMatch())
        return QStringLiteral("R") + SeiCifre(qint64(vb::Val(codice)));
    // The apostrophe keeps such a key apart from a recipe's: course "20" gives "R'20", recipe 20
    // gives "R20".
    return QStringLiteral("R'") + codice;
}

QString ChiaveGruppo(const QString& codicePortata, int base)
{
    return ChiavePortata(codicePortata) + QStringLiteral("RB") + SeiCifre(base);
}

QString ChiaveRicetta(qint64 id)
{
    // The id is not padded, which keeps it clear of the course keys: recipe 200 gives "R200",
    // course "200" gives "R000200". A three-digit course always has zeros after the "R", and a
    // positive id never starts with one.
    return QStringLiteral("R") + QString::number(id);
}

QString TestoSenzaPortata()
{
    return TestoLingua(QStringLiteral("Ricette.SenzaPortata.C"), QStringLiteral("(non classificati)"));
}

QString TestoGruppo(int base)
{
    return TestoMessaggio(410 + base);
}

// Renames the group nodes where they stand, without a rebuild. The kind is read back from the key:
// "R000200RB000002" leaves "000002" after the prefix, so kind 2 takes the text of entry 412.
void TestiGruppi(KeyedTree* albero)
{
    // a group's key: its course's key, "RB" and the kind in six digits
    const QString base = ChiavePortata(ricetta::PortataBase) + QStringLiteral("RB");
    for (TreeNode n : albero->Nodes())
        if (n.Key().startsWith(base))
            n.setText(TestoGruppo(int(vb::Val(n.Key().mid(base.size())))));
}

// The names given here are the ones the Add calls in this namespace pass as normal and selected
// image, so both sides must change together.
void ImpostaImmagini(KeyedTree* albero)
{
    albero->AddImage(QStringLiteral("Radice"), Disegna(QColor(230, 180, 60), true, false));
    albero->AddImage(QStringLiteral("Portata"), Disegna(QColor(240, 210, 110), true, false));
    albero->AddImage(QStringLiteral("PortataSel"), Disegna(QColor(240, 210, 110), true, true));
    albero->AddImage(QStringLiteral("Ricetta"), Disegna(QColor(250, 250, 250), false, false));
    albero->AddImage(QStringLiteral("RicettaSel"), Disegna(QColor(255, 255, 180), false, true));
}

// Adds without looking for the key first: the caller must know that the recipe is not in the tree
// yet.
TreeNode AggiungiRicetta(KeyedTree* albero, const TreeNode& padre, qint64 id, const QString& descrizione)
{
    TreeNode n = albero->Add(padre, KeyedTree::Child, ChiaveRicetta(id), descrizione, QStringLiteral("Ricetta"),
                             QStringLiteral("RicettaSel"));
    n.setTag(QString::number(id));
    return n;
}

TreeNode NodoPadre(KeyedTree* albero, const QString& codicePortata, const QString& testoPortata, int base)
{
    const QString chiave = ChiavePortata(codicePortata);
    TreeNode portata = albero->FindNode(chiave);
    // testoPortata serves only a node that has to be made; a course already in the tree keeps its
    // caption.
    if (!portata)
        portata = albero->Add(Radice, KeyedTree::Child, chiave, testoPortata, QStringLiteral("Portata"),
                              QStringLiteral("PortataSel"));
    // The kind counts only in the base-recipe course, and there 0 or less means none: the recipe
    // then goes right under the course.
    if (codicePortata.trimmed() != ricetta::PortataBase || base <= 0)
        return portata;
    const QString gruppo = ChiaveGruppo(codicePortata, base);
    TreeNode g = albero->FindNode(gruppo);
    if (!g)
        g = albero->Add(portata, KeyedTree::Child, gruppo, TestoGruppo(base), QStringLiteral("Portata"),
                        QStringLiteral("PortataSel"));
    return g;
}

void ChiudiPortate(KeyedTree* albero)
{
    const TreeNode radice = albero->FindNode(Radice);
    if (!radice)
        return;
    for (TreeNode n = radice.Child(); n; n = n.Next())
        n.setExpanded(false);
}

void CostruisciAlbero(KeyedTree* albero, const QString& filtro)
{
    MostraStato(QStringLiteral("178"), true);
    if (albero->Count() > 0)
        ChiudiPortate(albero);
    // Repainting stays off while nodes are removed and added, and comes back after the protected
    // block.
    albero->setUpdatesEnabled(false);
    albero->Clear();
    Protetto(QStringLiteral("#045"), [&] {
        QString sql = QStringLiteral(
            "SELECT Ricette.Id_Ricetta, Ricette.Descrizione, Classificazioni.Id_Portata, Classificazioni.Base, "
            "T_Portate.Descrizione FROM T_Portate INNER JOIN (Ricette INNER JOIN Classificazioni "
            "ON Ricette.Id_Ricetta = Classificazioni.Id_Ricetta) ON T_Portate.Id_Portata = Classificazioni.Id_Portata "
            "WHERE ") + PrimaClassificazione(QStringLiteral("Classificazioni")) + QLatin1Char(' ');
        QVariantList parametri;
        if (filtro != QLatin1String("*")) {
            sql += QStringLiteral("AND Classificazioni.Id_Portata = ? ");
            parametri << filtro;
        }
        // The loop below remembers only the current course and kind, so it relies on this order to
        // meet the rows of one group together.
        sql += QStringLiteral("ORDER BY Classificazioni.Id_Portata, Classificazioni.Base, Ricette.Descrizione");
        dao::Recordset rs = G().DB.OpenRecordset(sql, parametri, dao::dbOpenSnapshot);

        TreeNode radice = albero->Add(QString(), KeyedTree::Last, Radice, TestoLingua(QStringLiteral("Ricette.Radice.C"), QStringLiteral("Nuova Ricetta")),
                                      QStringLiteral("Radice"));
        radice.setExpanded(true);
        QString portataPrecedente;
        bool primaRiga = true;
        TreeNode nodoPortata;
        TreeNode nodoGruppo;
        int gruppo = 0;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString portata = ValoreCampo(rs.Fields(2)).trimmed();
            const qint64 id = rs.Fields(0).Value().toLongLong();
            // A recipe stands once, under its first classification: a second
            // classification row, or a course code the course table holds
            // twice (left by another tool), adds no second node.
            if (albero->Exists(ChiaveRicetta(id)))
                continue;
            // primaRiga is needed for a first row with a blank course code: it would equal the
            // blank starting value and leave nodoPortata unset.
            if (primaRiga || portata != portataPrecedente) {
                primaRiga = false;
                portataPrecedente = portata;
                nodoPortata = albero->FindNode(ChiavePortata(portata));
                if (!nodoPortata)
                    nodoPortata = albero->Add(radice, KeyedTree::Child, ChiavePortata(portata),
                                              ValoreCampo(rs.Fields(4)), QStringLiteral("Portata"),
                                              QStringLiteral("PortataSel"));
                // A group belongs to one course, so a new course must forget the group of the
                // previous one.
                nodoGruppo = TreeNode();
                gruppo = 0;
            }
            TreeNode padre = nodoPortata;
            if (portata == ricetta::PortataBase) {
                const int base = int(vb::Val(ValoreCampo(rs.Fields(3))));
                // A base recipe without a kind stands under the course itself.
                if (base > 0) {
                    // With kinds 1, 1, 2 the first row makes group 1, the second reuses nodoGruppo
                    // without a lookup, and the third makes group 2.
                    if (base != gruppo || !nodoGruppo) {
                        gruppo = base;
                        nodoGruppo = albero->FindNode(ChiaveGruppo(portata, base));
                        if (!nodoGruppo)
                            nodoGruppo = albero->Add(nodoPortata, KeyedTree::Child, ChiaveGruppo(portata, base),
                                                     TestoGruppo(base), QStringLiteral("Portata"),
                                                     QStringLiteral("PortataSel"));
                    }
                    padre = nodoGruppo;
                }
            }
            AggiungiRicetta(albero, padre, id, ValoreCampo(rs.Fields(1)));
        }
        rs.Close();
        // This return leaves only the lambda, so the steps after the protected block still run.
        if (filtro != QLatin1String("*"))
            return;
        // Recipes without a classification row, or whose (first) course is
        // not in the course table (older data, other kitchens' packages,
        // another tool), stand under a node of their own: every recipe can
        // be reached.
        dao::Recordset senza = G().DB.OpenRecordset(
            QStringLiteral("SELECT Id_Ricetta, Descrizione FROM Ricette WHERE Id_Ricetta NOT IN "
                           "(SELECT C1.Id_Ricetta FROM Classificazioni AS C1 INNER JOIN T_Portate "
                           "ON T_Portate.Id_Portata = C1.Id_Portata "
                           "WHERE C1.Id_Ricetta IS NOT NULL AND ") + PrimaClassificazione(QStringLiteral("C1"))
                + QStringLiteral(") ORDER BY Descrizione"),
            QVariantList{}, dao::dbOpenSnapshot);
        // The subquery above leaves out Null ids because NOT IN is never true against a list that
        // holds a Null, and no recipe would be found.
        TreeNode nodo;
        for (; !senza.Eof(); senza.MoveNext()) {
            // The node is made at the first row found, so it does not appear when every recipe has
            // a course.
            if (!nodo)
                nodo = albero->Add(radice, KeyedTree::Child, SenzaPortata, TestoSenzaPortata(),
                                   QStringLiteral("Portata"), QStringLiteral("PortataSel"));
            // No key check is needed: this query excludes the recipes that the unfiltered first
            // query returned.
            AggiungiRicetta(albero, nodo, senza.Fields(0).Value().toLongLong(), ValoreCampo(senza.Fields(1)));
        }
        senza.Close();
    });
    albero->setUpdatesEnabled(true);
    MostraStato(QStringLiteral("0"), false);
}

void CaricaFiltroPortate(widgets::CodedCombo* filtro)
{
    filtro->Clear();
    // "*" is the value CostruisciAlbero tests to leave out the course condition.
    filtro->AddItem(TestoLingua(QStringLiteral("Ricette.Tutte.C"), QStringLiteral("Tutte")), QStringLiteral("*"));
    AggiungiRigheCombo(filtro, QStringLiteral("SELECT * FROM T_Portate ORDER BY Id_Portata"),
                       QStringLiteral("Id_Portata"));
}

} // namespace albero_ricette
