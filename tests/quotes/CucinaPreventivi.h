#pragma once
// The kitchen of the recipe card tests (products, recipes, menus 5 "Pranzo di
// nozze" and 6 "Carta del giorno", see printing/ArchivioSchede.h) with the
// menu types, two more menus and a few quotes:
//
//   menu 7  "Buffet aziendale"   030  30 covers, G010: Pane e burro 30 portions (recipe 40),
//                                     product 9 "Olio in latta" whose contained quantity is 0
//   menu 8  "Cena di gala"       020  no covers, no groups
//
//   quote 1 "Matrimonio Rossi"   menu 5, VAT 10, food cost 30, final price 45, 01/06/2025, accepted
//   quote 2 "Aperitivo"          menu 99 (deleted), stored description "Menu cancellato"
//   quote 3 "Battesimo"          menu 7, fixed costs 10 %

#include "printing/ArchivioSchede.h"

inline const char* const kPreventivi = R"sql(
INSERT OR IGNORE INTO T_TipoMenu VALUES ('010', 'Alla carta'), ('020', 'Banchetto'), ('030', 'Buffet'),
  ('040', 'Degustazione');
INSERT INTO Prodotti (Id_Prodotto, Descrizione, Id_UnitaMisura, Prezzo, QtaContenuta, QtaPorzione) VALUES
  (9, 'Olio in latta', '010', 20, 0, 10);
INSERT INTO Menu (Id_Menu, Descrizione, Id_TipoMenu, Coperti, GrammaturaUsata) VALUES
  (7, 'Buffet aziendale', '030', 30, '2'), (8, 'Cena di gala', '020', NULL, '2');
INSERT INTO Menu_Gruppi (Id_Menu, Id_Gruppo, Titolo, Posizione) VALUES (7, 'G010', 'Antipasti', 1);
INSERT INTO Menu_Ricette (Id_Menu, Id_Gruppo, Id_Ricetta, Descrizione, Tipo, Porzioni_Coperti, GrammaturaUsata,
  Posizione) VALUES
  (7, 'G010', 40, 'Pane e burro', 'R', 30, '2', 1),
  (7, 'G010', 9, 'Olio in latta', 'P', 30, '2', 2);
INSERT INTO Preventivi (Id_Preventivo, Descrizione, Intestazione, AliquotaIva, PercDoruVaze, PercCostiFissi,
  ImportoCostiFissi, PercCostiVariabili, ImportoCostiVariabili, CostoCoperto, DataPrev, Accettazione, Id_Menu,
  DescrizioneMenu) VALUES
  (1, 'Matrimonio Rossi', 'Gentili sposi Rossi', 10, 30, NULL, NULL, NULL, NULL, 45, '2025-06-01', 1, 5,
   'Pranzo di nozze'),
  (2, 'Aperitivo', NULL, 10, 30, NULL, NULL, NULL, NULL, NULL, NULL, 0, 99, 'Menu cancellato'),
  (3, 'Battesimo', NULL, 10, 25, 10, NULL, NULL, NULL, 30, NULL, 0, 7, 'Buffet aziendale');
)sql";

class CucinaPreventivi : public ArchivioSchede {
public:
    explicit CucinaPreventivi(const QString& altreRighe = QString())
        : ArchivioSchede(QString::fromUtf8(kPreventivi) + altreRighe)
    {
        G().MascheraControvalore = QString();
        G().FattoreCambio = 1936.27;
        G().Impostazioni.DoruVaze = 28;
        G().Impostazioni.Nascondi = 0;
        G().Impostazioni.DivisaBase = QStringLiteral("EURO");
        G().Impostazioni.DivisaControvalore = QStringLiteral("LIRE");
        G().DatiCaricati = true;
        G().ModalitaCopia = false;
    }
};
