#pragma once
// A small kitchen for the recipe card tests: products with their units and
// prices, recipes with group titles, base recipes nested inside each other
// (ids 3 and 33 side by side), photos, methods, translations and two menus.
// The archive is open as the program's (G().DB).
//
//   products                      unit  price  contained  stands for
//   1 Farina 00                   010   10,00  5          (a 5 kg sack: 2,00 a kg)
//   2 Uova                        040    3,00  0,6 kg     (ten of 0,06 kg: 0,30 a piece)
//   3 Burro                       010    8,00  1
//   4 Ragù (base)                 010   12,00  1          recipe 33
//   5 Brodo (base)                010    2,00  1          recipe 3
//   6 Soffritto (base)            010    4,00  1          recipe 34
//   7 Barolo                      060   30,00  -          (the suggested wine, a bottle)
//   8 Pane                        040    1,00  -          (1,00 a piece)
//
//   recipes                       portions  base  obtained / used  ingredients (position)
//   10 Tagliatelle al ragù        10        0     - / 1800 g       "PER LA PASTA" (1), Farina 1 kg (2),
//                                                                  Uova 6 (3), "PER IL CONDIMENTO" (4),
//                                                                  Ragù 0,5 kg (5)
//   33 Ragù                       4         1     2000 g           Soffritto 0,2 (1), Brodo 0,3 (2), Burro 0,05 (3)
//   34 Soffritto                  1         1     500 g            Burro 0,1 (1)
//   3  Brodo                      1         1     0 / 1500 g       Burro 0,01 (1)
//   20 Risotto allo zafferano     4         -     -                Brodo 0,8 (1), Burro 0,04 (2)
//   40 Pane e burro               2         0     -                Pane 2 (1), Burro 0,02 (2)
//
//   menus                         type  lines (position)
//   5 Pranzo di nozze             020   G010 "Primi": Tagliatelle 20 covers (2), Pane product (3),
//                                        Risotto 30 covers (4); G020 "Secondi": Tagliatelle 30 (6),
//                                        product 10 (7); covers 50, price per cover 45
//   6 Carta del giorno            010   G010 "Primi": Tagliatelle 18,00 (2), Pane 2,50 (3)

#include "AmbienteStampe.h"
#include "services/Impostazioni.h"

inline const char* const kCucina = R"sql(
INSERT OR IGNORE INTO T_UnitaMisura VALUES ('010', 'Chilogrammo', 'Kg', 'gr'), ('040', 'Numero (pezzi)', 'NR', 'NR'),
  ('060', 'Bottiglia', 'Bt', 'Bt');
INSERT OR IGNORE INTO T_Portate VALUES ('040', 'Primi piatti'), ('200', 'Ricette base');
INSERT INTO Prodotti (Id_Prodotto, Descrizione, Id_Base, Id_UnitaMisura, Prezzo, QtaContenuta, PesoRiferimento) VALUES
  (1, 'Farina 00', NULL, '010', 10, 5, NULL), (2, 'Uova', NULL, '040', 3, 0.6, 0.06), (3, 'Burro', NULL, '010', 8, 1, NULL),
  (4, 'Ragù (base)', '33', '010', 12, 1, NULL), (5, 'Brodo (base)', '3', '010', 2, 1, NULL),
  (6, 'Soffritto (base)', '34', '010', 4, 1, NULL), (7, 'Barolo', NULL, '060', 30, NULL, NULL),
  (8, 'Pane', NULL, '040', 1, NULL, NULL);
INSERT INTO Ricette (Id_Ricetta, Descrizione, Porzioni, PesoOttenuto, QtaImpiegata, PesoPorzione, PesoBanchetto,
  DoruVaze, PrezzoVPorzione, VinoConsigliato, TempoPreph, TempoPrepm, TempoEsech, TempoEsecm, TempCons, TempServ,
  KiloCalorie, Proteine, Lipidi, Glucidi, Fibre, Francese, Inglese, Spagnolo, Tedesco) VALUES
  (10, 'Tagliatelle al ragù', 10, NULL, 1800, 180, 150, 28.5, 9.5, 7, 1, 20, 0, 15, 4, 65,
   520, 18.5, 21.2, 64.3, 3.1, 'Tagliatelles à la bolognaise', 'Tagliatelle with meat sauce',
   'Tallarines a la boloñesa', 'Bandnudeln mit Fleischsoße'),
  (33, 'Ragù', 4, 2000, 2100, NULL, NULL, NULL, NULL, NULL, 3, 0, 0, 0, NULL, NULL,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (34, 'Soffritto', 1, 500, 100, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (3, 'Brodo', 1, 0, 1500, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (20, 'Risotto allo zafferano', 4, NULL, 900, 220, 200, 30, 12, NULL, 0, 10, 0, 20, NULL, 70,
   600, 10, 20, 80, 1, 'Risotto au safran', 'Saffron risotto', NULL, NULL),
  (40, 'Pane e burro', 2, NULL, 120, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Base) VALUES
  (10, '040', '0'), (33, '200', '1'), (34, '200', '1'), (3, '200', '1'), (40, '040', '0');
INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Posizione, Quantita, Percentuale) VALUES
  (10, 1, 2, 1, 55.6), (10, 2, 3, 6, 16.7), (10, 4, 5, 0.5, 27.7),
  (33, 6, 1, 0.2, NULL), (33, 5, 2, 0.3, NULL), (33, 3, 3, 0.05, NULL),
  (34, 3, 1, 0.1, NULL), (3, 3, 1, 0.01, NULL),
  (20, 5, 1, 0.8, NULL), (20, 3, 2, 0.04, NULL),
  (40, 8, 1, 2, NULL), (40, 3, 2, 0.02, NULL);
INSERT INTO Ingredienti_T (Id_Ricetta, Posizione, Testo) VALUES
  (10, 1, 'PER LA PASTA'), (10, 4, 'PER IL CONDIMENTO');
INSERT INTO Esecuzioni (Id_Ricetta, Testo, NoteM) VALUES
  (10, 'Impastare la farina con le uova e tirare la sfoglia sottile.', 'Servire ben caldo.');
INSERT INTO Menu (Id_Menu, Descrizione, Id_TipoMenu, Coperti, GrammaturaUsata, PrezzoVCop, Intestazione, PieDiPagina)
  VALUES (5, 'Pranzo di nozze', '020', 50, '2', 45, 'Villa dei Tigli', 'Buon appetito agli sposi'),
         (6, 'Carta del giorno', '010', 1, '1', 0, NULL, 'Coperto e servizio inclusi');
INSERT INTO Menu_Gruppi (Id_Menu, Id_Gruppo, Titolo, Posizione) VALUES
  (5, 'G010', 'Primi', 1), (5, 'G020', 'Secondi', 5), (6, 'G010', 'Primi', 1);
INSERT INTO Menu_Ricette (Id_Menu, Id_Gruppo, Id_Ricetta, Descrizione, Tipo, Porzioni_Coperti, GrammaturaUsata,
  Posizione, Importo) VALUES
  (5, 'G010', 10, 'Tagliatelle al ragù', 'R', 20, '2', 2, NULL),
  (5, 'G010', 8, 'Pane', 'P', 50, '2', 3, NULL),
  (5, 'G010', 20, 'Risotto allo zafferano', 'R', 30, '2', 4, NULL),
  (5, 'G020', 10, 'Tagliatelle al ragù', 'R', 30, '2', 6, NULL),
  (5, 'G020', 10, 'Grissini', 'P', 50, '2', 7, NULL),
  (6, 'G010', 10, 'Tagliatelle al ragù', 'R', 1, '1', 2, 18),
  (6, 'G010', 8, 'Pane', 'P', 1, '1', 3, 2.5);
)sql";

// The printing world with the kitchen above, its archive open as G().DB:
// a file made from the schema catalogue, or with fornito a copy of the
// supplied file with its reference rows.
class ArchivioSchede : public AmbienteStampe {
public:
    explicit ArchivioSchede(const QString& altreRighe = QString(), bool fornito = false)
    {
        if (fornito && supporto::CopiaFornito(archivi).isEmpty())
            qFatal("the supplied database file is not built");
        esegui(QString::fromUtf8(kCucina) + altreRighe);
        G().Impostazioni.UM = 0;
        ApriArchivio();
    }

    // A photo of one colour for a recipe.
    QString fotoPer(int idRicetta, const QColor& colore, const QString& nome = QStringLiteral("piatto.png"))
    {
        QImage img(640, 480, QImage::Format_RGB32);
        img.fill(colore);
        QDir().mkpath(percorso(QStringLiteral("foto")));
        const QString file = percorso(QStringLiteral("foto/") + nome);
        if (!img.save(file))
            qFatal("cannot write %s", qPrintable(file));
        esegui(QStringLiteral("INSERT INTO Fotografie (Id_Ricetta, PathFile, NomeFile) VALUES (%1, '%2', '%3')")
                   .arg(idRicetta)
                   .arg(percorso(QStringLiteral("foto/")), nome));
        return file;
    }

    // Rows of a query on the open archive, each as its values.
    static QList<QVariantList> righe(const QString& sql)
    {
        QList<QVariantList> r;
        dao::Recordset rs = G().DB.OpenRecordset(sql, dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            QVariantList v;
            for (int i = 0; i < rs.FieldCount(); ++i)
                v << rs.Fields(i).Value();
            r << v;
        }
        rs.Close();
        return r;
    }
};
