-- Catalogue of the supplied database file VorkanaFC.mdb.
--
-- Declared types name the Jet types (see README.md): BIT, SMALLINT, INTEGER,
-- DOUBLE, DATETIME, TEXT(n) COLLATE JETTEXT, LONGTEXT COLLATE JETTEXT, and
-- INTEGER PRIMARY KEY AUTOINCREMENT for an AutoNumber. Amounts, weights and
-- percentages are doubles. Every Jet index is an SQLite index named
-- "<Table>.<Index>". The program creates, alters and drops no table: what a
-- window needs of the file is here.
--
-- An index written "CREATE INDEX IF NOT EXISTS" serves the program's own
-- reads, beside the design's: an archive that lacks one gets it when it is
-- opened (it changes no table and no value).

------------------------------------------------------------------------------
-- Products and stock
------------------------------------------------------------------------------

CREATE TABLE "Prodotti" (
  "Id_Prodotto"        INTEGER PRIMARY KEY AUTOINCREMENT,
  "Descrizione"        TEXT(100) COLLATE JETTEXT,
  "Id_Tipo"            TEXT(3) COLLATE JETTEXT,
  "Id_SottoTipo"       TEXT(3) COLLATE JETTEXT,
  "Id_Base"            TEXT(10) COLLATE JETTEXT,
  "Congelato"          BIT,
  "Id_UnitaMisuraAcq"  TEXT(3) COLLATE JETTEXT,
  "QtaContenuta"       DOUBLE,
  "Prezzo"             DOUBLE,
  "Id_UnitaMisura"     TEXT(3) COLLATE JETTEXT,
  "PesoRiferimento"    DOUBLE,
  "QtaPorzione"        DOUBLE,
  "KiloCalorie"        DOUBLE,
  "Proteine"           DOUBLE,
  "Lipidi"             DOUBLE,
  "Glucidi"            DOUBLE,
  "Fibre"              DOUBLE,
  "Note"               LONGTEXT COLLATE JETTEXT,
  "Data"               DATETIME,
  "PercScarto"         DOUBLE,
  "PercPerditaPeso"    DOUBLE,
  "Iva"                DOUBLE,
  "Ricarico"           DOUBLE,
  "PrezzoV"            DOUBLE,
  "CostoLordo"         DOUBLE,
  "PercSconto"         DOUBLE,
  "GrassiSaturi"       DOUBLE,
  "GrassiMonoinsaturi" DOUBLE,
  "GrassiPolinsaturi"  DOUBLE,
  "Zuccheri"           DOUBLE,
  "Polioli"            DOUBLE,
  "Amido"              DOUBLE,
  "Sale"               DOUBLE
);
CREATE UNIQUE INDEX "Prodotti.Id_Prodotto" ON "Prodotti"("Id_Prodotto");
CREATE INDEX "Prodotti.Descrizione" ON "Prodotti"("Descrizione");
CREATE INDEX "Prodotti.Id_Base" ON "Prodotti"("Id_Base");

CREATE TABLE "Prodotti_Ext" (
  "ext_Id_Prodotto"    INTEGER NOT NULL,
  "ext_CodFornitore"   INTEGER,
  "ext_Giacenza"       DOUBLE,
  "ext_QuantitaScM"    DOUBLE,
  "ext_CodiceBarre"    TEXT(20) COLLATE JETTEXT,
  "ext_Deperibile"     BIT
);
CREATE UNIQUE INDEX "Prodotti_Ext.Id_Prodotto" ON "Prodotti_Ext"("ext_Id_Prodotto");
CREATE INDEX "Prodotti_Ext.ext_CodiceBarre" ON "Prodotti_Ext"("ext_CodiceBarre");

CREATE TABLE "Movimenti" (
  "M_Id_Movimento"     INTEGER PRIMARY KEY AUTOINCREMENT,
  "M_Id_Prodotto"      INTEGER,
  "M_Id_Carico"        INTEGER,
  "M_Id_Rettifica"     INTEGER,
  "M_CodFornitore"     INTEGER,
  "M_DataAcquisto"     DATETIME,
  "M_Quantita"         DOUBLE,
  "M_DataScadenza"     DATETIME,
  "M_CostoTotale"      DOUBLE,
  "M_CostoUnitario"    DOUBLE,
  "M_Qta_Usata"        DOUBLE,
  "M_CarScar"          TEXT(1) COLLATE JETTEXT
);
CREATE INDEX "Movimenti.M_Id_Prodotto" ON "Movimenti"("M_Id_Prodotto");
CREATE INDEX "Movimenti.M_Id_Carico" ON "Movimenti"("M_Id_Carico");
CREATE INDEX "Movimenti.M_Id_Rettifica" ON "Movimenti"("M_Id_Rettifica");

-- One table holds receipts ("C") and issues ("S").
CREATE TABLE "Carico" (
  "Id_Carico"          INTEGER PRIMARY KEY AUTOINCREMENT,
  "NrDocumento"        TEXT(50) COLLATE JETTEXT,
  "DataCarico"         DATETIME,
  "Anno"               TEXT(4) COLLATE JETTEXT,
  "Importo"            DOUBLE,
  "CodDocumento"       INTEGER,
  "CodFornitore"       INTEGER,
  "CodResponsabile"    INTEGER,
  "CodPagamento"       INTEGER,
  "Cs"                 TEXT(1) COLLATE JETTEXT
);

CREATE TABLE "Rettifica" (
  "Id_Rettifica"       INTEGER PRIMARY KEY AUTOINCREMENT,
  "NrRettifica"        TEXT(50) COLLATE JETTEXT,
  "DataRettifica"      DATETIME,
  "CodResponsabile"    INTEGER
);

CREATE TABLE "RettificaMov" (
  "R_Id_Rettifica"     INTEGER,
  "R_Id_Prodotto"      INTEGER,
  "R_GiacenzaAttuale"  DOUBLE,
  "R_NuovaGiacenza"    DOUBLE
);
CREATE INDEX "RettificaMov.R_Id_Rettifica" ON "RettificaMov"("R_Id_Rettifica");

------------------------------------------------------------------------------
-- Suppliers and contacts
------------------------------------------------------------------------------

-- Codice is the supplier code every other table stores (a new supplier takes
-- the largest plus one); IdFornitore is assigned by the file and gives the
-- order of the supplier lists.
CREATE TABLE "Fornitori" (
  "Codice"             INTEGER NOT NULL,
  "IdFornitore"        INTEGER PRIMARY KEY AUTOINCREMENT,
  "Descrizione"        TEXT(100) COLLATE JETTEXT,
  "Indirizzo"          TEXT(100) COLLATE JETTEXT,
  "Cap"                TEXT(10) COLLATE JETTEXT,
  "Provincia"          TEXT(30) COLLATE JETTEXT,
  "Localita"           TEXT(60) COLLATE JETTEXT,
  "Frazione"           TEXT(60) COLLATE JETTEXT,
  "Telefono"           TEXT(30) COLLATE JETTEXT,
  "Telefonos"          TEXT(30) COLLATE JETTEXT,
  "Fax"                TEXT(30) COLLATE JETTEXT,
  "E_mail"             TEXT(100) COLLATE JETTEXT,
  "PIvaCodFiscale"     TEXT(16) COLLATE JETTEXT,
  "Libero1"            TEXT(100) COLLATE JETTEXT,
  "Libero2"            TEXT(100) COLLATE JETTEXT,
  "Persona"            TEXT(60) COLLATE JETTEXT,
  "Note"               LONGTEXT COLLATE JETTEXT,
  "CodRegione"         TEXT(3) COLLATE JETTEXT,
  "CodStato"           INTEGER,
  "DataAgg"            DATETIME
);
CREATE UNIQUE INDEX "Fornitori.Codice" ON "Fornitori"("Codice");

CREATE TABLE "Rubrica" (
  "Id_Rubrica"         INTEGER PRIMARY KEY AUTOINCREMENT,
  "RagioneSociale"     TEXT(100) COLLATE JETTEXT,
  "Cognome"            TEXT(50) COLLATE JETTEXT,
  "Nome"               TEXT(50) COLLATE JETTEXT,
  "Indirizzo"          TEXT(100) COLLATE JETTEXT,
  "Localita"           TEXT(60) COLLATE JETTEXT,
  "Cap"                TEXT(10) COLLATE JETTEXT,
  "Provincia"          TEXT(30) COLLATE JETTEXT,
  "Stato"              TEXT(50) COLLATE JETTEXT,
  "TelefonoCasa"       TEXT(30) COLLATE JETTEXT,
  "TelefonoUfficio"    TEXT(30) COLLATE JETTEXT,
  "Fax"                TEXT(30) COLLATE JETTEXT,
  "Cellulare"          TEXT(30) COLLATE JETTEXT,
  "E-Mail"             TEXT(100) COLLATE JETTEXT,
  "PartitaIva"         TEXT(16) COLLATE JETTEXT,
  "CodiceFiscale"      TEXT(16) COLLATE JETTEXT,
  "Note"               LONGTEXT COLLATE JETTEXT,
  "Data"               DATETIME,
  "Persona"            TEXT(60) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "Rubrica.Id_Rubrica" ON "Rubrica"("Id_Rubrica");

------------------------------------------------------------------------------
-- Recipes
------------------------------------------------------------------------------

-- The first 42 columns travel in recipe exchange packages; the per-100 g set
-- after X100Flag does not.
CREATE TABLE "Ricette" (
  "Id_Ricetta"         INTEGER PRIMARY KEY AUTOINCREMENT,
  "Descrizione"        TEXT(100) COLLATE JETTEXT,
  "Chef"               TEXT(100) COLLATE JETTEXT,
  "TempoPreph"         SMALLINT,
  "TempoPrepm"         SMALLINT,
  "TempoEsech"         SMALLINT,
  "TempoEsecm"         SMALLINT,
  "TempCons"           DOUBLE,
  "TempServ"           DOUBLE,
  "Porzioni"           DOUBLE,
  "Coperti"            DOUBLE,
  "PesoBanchetto"      DOUBLE,
  "PesoOttenuto"       DOUBLE,
  "QtaImpiegata"       DOUBLE,
  "VinoConsigliato"    INTEGER,
  "PesoPorzione"       DOUBLE,
  "CostoPorzione"      DOUBLE,
  "CostoKg"            DOUBLE,
  "KiloCalorie"        DOUBLE,
  "Proteine"           DOUBLE,
  "Lipidi"             DOUBLE,
  "Glucidi"            DOUBLE,
  "Fibre"              DOUBLE,
  "Data"               DATETIME,
  "Francese"           TEXT(100) COLLATE JETTEXT,
  "Inglese"            TEXT(100) COLLATE JETTEXT,
  "Spagnolo"           TEXT(100) COLLATE JETTEXT,
  "Tedesco"            TEXT(100) COLLATE JETTEXT,
  "Ricarico"           DOUBLE,
  "PrezzoV"            DOUBLE,
  "GrassiSaturi"       DOUBLE,
  "GrassiMonoinsaturi" DOUBLE,
  "GrassiPolinsaturi"  DOUBLE,
  "Zuccheri"           DOUBLE,
  "Polioli"            DOUBLE,
  "Amido"              DOUBLE,
  "Sale"               DOUBLE,
  "CostoBanchetto"     DOUBLE,
  "DoruVaze"           DOUBLE,
  "AliquotaIVA"        DOUBLE,
  "PrezzoVPorzione"    DOUBLE,
  "PrezzoVBanchetto"   DOUBLE,
  "X100Flag"           SMALLINT,
  "X100KiloCalorie"    DOUBLE,
  "X100Proteine"       DOUBLE,
  "X100Lipidi"         DOUBLE,
  "X100Glucidi"        DOUBLE,
  "X100Fibre"          DOUBLE,
  "X100GrassiSaturi"   DOUBLE,
  "X100GrassiMonoinsaturi" DOUBLE,
  "X100GrassiPolinsaturi"  DOUBLE,
  "X100Zuccheri"       DOUBLE,
  "X100Polioli"        DOUBLE,
  "X100Amido"          DOUBLE,
  "X100Sale"           DOUBLE
);
CREATE UNIQUE INDEX "Ricette.Id_Ricetta" ON "Ricette"("Id_Ricetta");
CREATE INDEX "Ricette.Descrizione" ON "Ricette"("Descrizione");

CREATE TABLE "Classificazioni" (
  "Id_Classificazione" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Id_Ricetta"         INTEGER,
  "Id_Categoria"       TEXT(3) COLLATE JETTEXT,
  "Id_Portata"         TEXT(3) COLLATE JETTEXT,
  "Id_Stagione"        TEXT(3) COLLATE JETTEXT,
  "Id_Regione"         TEXT(3) COLLATE JETTEXT,
  "Id_Difficolta"      TEXT(1) COLLATE JETTEXT,
  "Vegetariano"        BIT,
  "Territoriale"       BIT,
  "Localita"           TEXT(60) COLLATE JETTEXT,
  "Base"               TEXT(1) COLLATE JETTEXT,
  "Gennaio"            BIT,
  "Febbraio"           BIT,
  "Marzo"              BIT,
  "Aprile"             BIT,
  "Maggio"             BIT,
  "Giugno"             BIT,
  "Luglio"             BIT,
  "Agosto"             BIT,
  "Settembre"          BIT,
  "Ottobre"            BIT,
  "Novembre"           BIT,
  "Dicembre"           BIT
);
CREATE INDEX "Classificazioni.Id_Ricetta" ON "Classificazioni"("Id_Ricetta");
-- A recipe's courses from the index alone, in the order of their ids.
CREATE INDEX IF NOT EXISTS "Classificazioni.Portate_Ricetta" ON "Classificazioni"("Id_Ricetta", "Id_Classificazione", "Id_Portata");

CREATE TABLE "Ingredienti" (
  "Id_Ingrediente"     INTEGER PRIMARY KEY AUTOINCREMENT,
  "Id_Ricetta"         INTEGER,
  "Id_Prodotto"        INTEGER,
  "Posizione"          INTEGER,
  "Quantita"           DOUBLE,
  "Percentuale"        DOUBLE
);
CREATE UNIQUE INDEX "Ingredienti.Id_Ingrediente" ON "Ingredienti"("Id_Ingrediente");
CREATE INDEX "Ingredienti.Id_Ricetta" ON "Ingredienti"("Id_Ricetta");
CREATE INDEX "Ingredienti.Id_Prodotto" ON "Ingredienti"("Id_Prodotto");
-- A recipe's ingredient rows and a product's recipes from the index alone,
-- in the order of the rows' ids.
CREATE INDEX IF NOT EXISTS "Ingredienti.Righe_Ricetta" ON "Ingredienti"("Id_Ricetta", "Id_Ingrediente", "Id_Prodotto", "Quantita", "Posizione");
CREATE INDEX IF NOT EXISTS "Ingredienti.Ricette_Prodotto" ON "Ingredienti"("Id_Prodotto", "Id_Ingrediente", "Id_Ricetta");

CREATE TABLE "Ingredienti_T" (
  "Id_Titolo"          INTEGER PRIMARY KEY AUTOINCREMENT,
  "Id_Ricetta"         INTEGER,
  "Posizione"          INTEGER,
  "Testo"              TEXT(100) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "Ingredienti_T.Id_Titolo" ON "Ingredienti_T"("Id_Titolo");
CREATE INDEX "Ingredienti_T.Id_Ricetta" ON "Ingredienti_T"("Id_Ricetta");

CREATE TABLE "Esecuzioni" (
  "Id_Esecuzione"      INTEGER PRIMARY KEY AUTOINCREMENT,
  "Id_Ricetta"         INTEGER,
  "Testo"              LONGTEXT COLLATE JETTEXT,
  "NoteM"              LONGTEXT COLLATE JETTEXT
);
CREATE INDEX "Esecuzioni.Id_Ricetta" ON "Esecuzioni"("Id_Ricetta");

CREATE TABLE "Fotografie" (
  "Id_Fotografia"      INTEGER PRIMARY KEY AUTOINCREMENT,
  "Id_Ricetta"         INTEGER,
  "PathFile"           TEXT(255) COLLATE JETTEXT,
  "NomeFile"           TEXT(255) COLLATE JETTEXT
);
CREATE INDEX "Fotografie.Id_Ricetta" ON "Fotografie"("Id_Ricetta");

------------------------------------------------------------------------------
-- Menus and quotes
------------------------------------------------------------------------------

CREATE TABLE "Menu" (
  "Id_Menu"            INTEGER PRIMARY KEY AUTOINCREMENT,
  "Descrizione"        TEXT(100) COLLATE JETTEXT,
  "Id_TipoMenu"        TEXT(3) COLLATE JETTEXT,
  "Coperti"            INTEGER,
  "GrammaturaUsata"    TEXT(1) COLLATE JETTEXT,
  "Data"               DATETIME,
  "AliquotaIVA"        DOUBLE,
  "DoruVaze"           DOUBLE,
  "PrezzoVCop"         DOUBLE,
  "PrezzoVMenu"        DOUBLE,
  "CostoCoperto"       DOUBLE,
  "CostoMenu"          DOUBLE,
  "Note"               LONGTEXT COLLATE JETTEXT,
  "Intestazione"       LONGTEXT COLLATE JETTEXT,
  "PieDiPagina"        LONGTEXT COLLATE JETTEXT
);
CREATE UNIQUE INDEX "Menu.Id_Menu" ON "Menu"("Id_Menu");

-- Id_Gruppo is "G" followed by a T_Gruppi code.
CREATE TABLE "Menu_Gruppi" (
  "Id_MenuGruppo"      INTEGER PRIMARY KEY AUTOINCREMENT,
  "Id_Menu"            INTEGER,
  "Id_Gruppo"          TEXT(10) COLLATE JETTEXT,
  "Titolo"             TEXT(100) COLLATE JETTEXT,
  "Posizione"          INTEGER
);
CREATE UNIQUE INDEX "Menu_Gruppi.Id_MenuGruppo" ON "Menu_Gruppi"("Id_MenuGruppo");
CREATE INDEX "Menu_Gruppi.Id_Menu" ON "Menu_Gruppi"("Id_Menu");

-- Id_Ricetta holds a recipe id when Tipo is "R", a product id when it is "P".
CREATE TABLE "Menu_Ricette" (
  "Id_MenuRicetta"     INTEGER PRIMARY KEY AUTOINCREMENT,
  "Id_Menu"            INTEGER,
  "Id_Gruppo"          TEXT(10) COLLATE JETTEXT,
  "Id_Ricetta"         INTEGER,
  "Descrizione"        TEXT(100) COLLATE JETTEXT,
  "Tipo"               TEXT(1) COLLATE JETTEXT,
  "Porzioni_Coperti"   INTEGER,
  "GrammaturaUsata"    TEXT(1) COLLATE JETTEXT,
  "Posizione"          INTEGER,
  "Perc"               DOUBLE,
  "Importo"            DOUBLE
);
CREATE UNIQUE INDEX "Menu_Ricette.Id_MenuRicetta" ON "Menu_Ricette"("Id_MenuRicetta");
CREATE INDEX "Menu_Ricette.Id_Menu" ON "Menu_Ricette"("Id_Menu");

CREATE TABLE "Preventivi" (
  "Id_Preventivo"         INTEGER PRIMARY KEY AUTOINCREMENT,
  "Descrizione"           TEXT(100) COLLATE JETTEXT,
  "Intestazione"          TEXT(255) COLLATE JETTEXT,
  "AliquotaIva"           DOUBLE,
  "PercDoruVaze"          DOUBLE,
  "PercCostiFissi"        DOUBLE,
  "ImportoCostiFissi"     DOUBLE,
  "PercCostiVariabili"    DOUBLE,
  "ImportoCostiVariabili" DOUBLE,
  "CostoCoperto"          DOUBLE,
  "DataPrev"              DATETIME,
  "Accettazione"          BIT,
  "Id_Menu"               INTEGER,
  "DescrizioneMenu"       TEXT(100) COLLATE JETTEXT,
  "Data"                  DATETIME
);
CREATE UNIQUE INDEX "Preventivi.Id_Preventivo" ON "Preventivi"("Id_Preventivo");

------------------------------------------------------------------------------
-- Management sheets
------------------------------------------------------------------------------

-- One row per editable cell of a cost statement; Valore is the cell's text.
CREATE TABLE "AnalisiCosti" (
  "Progr"              INTEGER NOT NULL,
  "Riga"               SMALLINT NOT NULL,
  "Colonna"            SMALLINT NOT NULL,
  "Valore"             TEXT(255) COLLATE JETTEXT,
  "Descrizione"        TEXT(100) COLLATE JETTEXT,
  "Fatturato"          DOUBLE
);
CREATE UNIQUE INDEX "AnalisiCosti.PrimaryKey" ON "AnalisiCosti"("Colonna", "Riga", "Progr");

-- One row per day (Giorno 1-31), plus the totals (32) and averages (33) of a month.
CREATE TABLE "SchedaCoperti" (
  "IdCoperti"          INTEGER PRIMARY KEY AUTOINCREMENT,
  "Anno"               SMALLINT,
  "Mese"               SMALLINT,
  "Giorno"             SMALLINT,
  "Lunch"              DOUBLE,
  "Lunch_I"            DOUBLE,
  "BLunch"             DOUBLE,
  "BLunch_I"           DOUBLE,
  "Dinner"             DOUBLE,
  "Dinner_I"           DOUBLE,
  "BDinner"            DOUBLE,
  "BDinner_I"          DOUBLE,
  "Direzione"          DOUBLE,
  "Direzione_I"        DOUBLE,
  "Ospiti"             DOUBLE,
  "Ospiti_I"           DOUBLE,
  "Personale"          DOUBLE,
  "Personale_I"        DOUBLE,
  "TotaleG"            DOUBLE,
  "TotaleI"            DOUBLE
);
CREATE UNIQUE INDEX "SchedaCoperti.IdCoperti" ON "SchedaCoperti"("IdCoperti");
CREATE INDEX "SchedaCoperti.Mese" ON "SchedaCoperti"("Anno", "Mese", "Giorno");

-- Competition cards: every column but CodScheda is the text of its box.
CREATE TABLE "SchedaGara" (
  "CodScheda"          INTEGER PRIMARY KEY AUTOINCREMENT,
  "Titolo"             TEXT(255) COLLATE JETTEXT,
  "Portata"            TEXT(255) COLLATE JETTEXT,
  "Categoria"          TEXT(255) COLLATE JETTEXT,
  "AlimentoBase"       TEXT(255) COLLATE JETTEXT,
  "Difficolta"         TEXT(255) COLLATE JETTEXT,
  "Stagionalita"       TEXT(255) COLLATE JETTEXT,
  "Dosi"               TEXT(255) COLLATE JETTEXT,
  "Vino"               TEXT(255) COLLATE JETTEXT,
  "TempoPreparazione"  TEXT(255) COLLATE JETTEXT,
  "TempoCottura"       TEXT(255) COLLATE JETTEXT,
  "TempConserv"        TEXT(255) COLLATE JETTEXT,
  "TempServizio"       TEXT(255) COLLATE JETTEXT,
  "Ingredienti"        LONGTEXT COLLATE JETTEXT,
  "Quantita"           LONGTEXT COLLATE JETTEXT,
  "CostoUnitario"      LONGTEXT COLLATE JETTEXT,
  "CostoTotale"        LONGTEXT COLLATE JETTEXT,
  "Kilocalorie"        TEXT(255) COLLATE JETTEXT,
  "Fase_1"             LONGTEXT COLLATE JETTEXT,
  "Fase_2"             LONGTEXT COLLATE JETTEXT,
  "Fase_3"             LONGTEXT COLLATE JETTEXT,
  "Fase_4"             LONGTEXT COLLATE JETTEXT,
  "Fase_5"             LONGTEXT COLLATE JETTEXT,
  "Utensili_1"         LONGTEXT COLLATE JETTEXT,
  "Utensili_2"         LONGTEXT COLLATE JETTEXT,
  "Utensili_3"         LONGTEXT COLLATE JETTEXT,
  "Utensili_4"         LONGTEXT COLLATE JETTEXT,
  "Utensili_5"         LONGTEXT COLLATE JETTEXT,
  "Cottura_1"          LONGTEXT COLLATE JETTEXT,
  "Cottura_2"          LONGTEXT COLLATE JETTEXT,
  "Cottura_3"          LONGTEXT COLLATE JETTEXT,
  "Cottura_4"          LONGTEXT COLLATE JETTEXT,
  "Cottura_5"          LONGTEXT COLLATE JETTEXT
);
CREATE UNIQUE INDEX "SchedaGara.Chiave" ON "SchedaGara"("CodScheda");

------------------------------------------------------------------------------
-- Product, recipe and menu lookups (supplied rows)
------------------------------------------------------------------------------

CREATE TABLE "T_TipoProdotto" (
  "Id_Tipo"            TEXT(3) COLLATE JETTEXT NOT NULL,
  "Descrizione"        TEXT(100) COLLATE JETTEXT,
  "VisMenu"            BIT
);
CREATE UNIQUE INDEX "T_TipoProdotto.Id_Tipo" ON "T_TipoProdotto"("Id_Tipo");

CREATE TABLE "T_SottoTipoProdotto" (
  "Id_Tipo"            TEXT(3) COLLATE JETTEXT NOT NULL,
  "Id_SottoTipo"       TEXT(3) COLLATE JETTEXT NOT NULL,
  "Descrizione"        TEXT(100) COLLATE JETTEXT,
  "PrezzoIntero"       BIT,
  "VisMenu"            BIT
);
CREATE UNIQUE INDEX "T_SottoTipoProdotto.Id_SottoTipo" ON "T_SottoTipoProdotto"("Id_Tipo", "Id_SottoTipo");

CREATE TABLE "T_UnitaMisura" (
  "Id_UnitaMisura"     TEXT(3) COLLATE JETTEXT NOT NULL,
  "Descrizione"        TEXT(100) COLLATE JETTEXT,
  "Sigla1"             TEXT(10) COLLATE JETTEXT,
  "Sigla2"             TEXT(10) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "T_UnitaMisura.Id_UnitaMisura" ON "T_UnitaMisura"("Id_UnitaMisura");

CREATE TABLE "T_Portate" (
  "Id_Portata"         TEXT(3) COLLATE JETTEXT NOT NULL,
  "Descrizione"        TEXT(100) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "T_Portate.Id_Portata" ON "T_Portate"("Id_Portata");

CREATE TABLE "T_Categorie" (
  "Id_Categoria"       TEXT(3) COLLATE JETTEXT NOT NULL,
  "Descrizione"        TEXT(100) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "T_Categorie.Id_Categoria" ON "T_Categorie"("Id_Categoria");

CREATE TABLE "T_Stagioni" (
  "Id_Stagione"        TEXT(3) COLLATE JETTEXT NOT NULL,
  "Descrizione"        TEXT(100) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "T_Stagioni.Id_Stagione" ON "T_Stagioni"("Id_Stagione");

CREATE TABLE "T_TipoMenu" (
  "Id_TipoMenu"        TEXT(3) COLLATE JETTEXT NOT NULL,
  "Descrizione"        TEXT(100) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "T_TipoMenu.Id_TipoMenu" ON "T_TipoMenu"("Id_TipoMenu");

-- The default groups (courses) of a new menu; menus store "G" & Id_Gruppo.
CREATE TABLE "T_Gruppi" (
  "Id_Gruppo"          TEXT(3) COLLATE JETTEXT NOT NULL,
  "Descrizione"        TEXT(100) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "T_Gruppi.Id_Gruppo" ON "T_Gruppi"("Id_Gruppo");

------------------------------------------------------------------------------
-- Management tables (supplied rows, edited by the management tables window)
------------------------------------------------------------------------------

-- Read by position: a first column the window neither shows nor writes, the
-- numeric Codice, Descrizione, and nothing else. Id_Documento of the supplied
-- rows equals Codice.
CREATE TABLE "T_DOCUMENTI" (
  "Id_Documento"       INTEGER PRIMARY KEY AUTOINCREMENT,
  "Codice"             INTEGER,
  "Descrizione"        TEXT(100) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "T_DOCUMENTI.Codice" ON "T_DOCUMENTI"("Codice");

CREATE TABLE "T_PAGAMENTI" (
  "Id_Pagamento"       INTEGER PRIMARY KEY AUTOINCREMENT,
  "Codice"             INTEGER,
  "Descrizione"        TEXT(100) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "T_PAGAMENTI.Codice" ON "T_PAGAMENTI"("Codice");

CREATE TABLE "T_RESPONSABILE" (
  "Id_Responsabile"    INTEGER PRIMARY KEY AUTOINCREMENT,
  "Codice"             INTEGER,
  "Descrizione"        TEXT(100) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "T_RESPONSABILE.Codice" ON "T_RESPONSABILE"("Codice");

CREATE TABLE "T_STATI" (
  "Id_Stato"           INTEGER PRIMARY KEY AUTOINCREMENT,
  "Codice"             INTEGER,
  "Descrizione"        TEXT(100) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "T_STATI.Codice" ON "T_STATI"("Codice");

-- Recipes and suppliers refer to a region by the text code Id_Regione; the
-- management tables window addresses rows by the number Codice, which is the
-- numeric value of Id_Regione in every supplied row.
CREATE TABLE "T_REGIONI" (
  "Id_Regione"         TEXT(3) COLLATE JETTEXT,
  "Descrizione"        TEXT(100) COLLATE JETTEXT,
  "Codice"             INTEGER
);
CREATE UNIQUE INDEX "T_REGIONI.Id_Regione" ON "T_REGIONI"("Id_Regione");
CREATE UNIQUE INDEX "T_REGIONI.Codice" ON "T_REGIONI"("Codice");

-- Towns with their province (two-letter code) and postal code; read only.
CREATE TABLE "T_COMUNI" (
  "Descrizione"        TEXT(60) COLLATE JETTEXT,
  "Provincia"          TEXT(2) COLLATE JETTEXT,
  "Cap"                TEXT(5) COLLATE JETTEXT
);
CREATE INDEX "T_COMUNI.Descrizione" ON "T_COMUNI"("Descrizione");

------------------------------------------------------------------------------
-- Currency and information tables: every table whose name begins with "z "
-- (lower-case z, a blank). The grid hides the first column and sorts by the
-- second; its column 3 takes digits only, so field 3 is a number wherever a
-- table has one.
------------------------------------------------------------------------------

CREATE TABLE "z Valute" (
  "Id_Valuta"          INTEGER PRIMARY KEY AUTOINCREMENT,
  "Sigla_valuta"       TEXT(3) COLLATE JETTEXT NOT NULL,
  "Descr_valuta"       TEXT(50) COLLATE JETTEXT,
  "Decimali"           SMALLINT
);
CREATE UNIQUE INDEX "z Valute.Idx2" ON "z Valute"("Sigla_valuta");

CREATE TABLE "z Cambi" (
  "Id_Cambio"          INTEGER PRIMARY KEY AUTOINCREMENT,
  "Cod_Valuta_base"    TEXT(3) COLLATE JETTEXT NOT NULL,
  "Cod_Valuta_cambio"  TEXT(3) COLLATE JETTEXT NOT NULL,
  "Cambio"             DOUBLE
);
CREATE UNIQUE INDEX "z Cambi.Idx2" ON "z Cambi"("Cod_Valuta_base", "Cod_Valuta_cambio");

-- Smoke points of cooking fats.
CREATE TABLE "z Gradi di bruciatura prodotti" (
  "Id"                 INTEGER PRIMARY KEY AUTOINCREMENT,
  "Prodotto"           TEXT(100) COLLATE JETTEXT,
  "Gradi"              SMALLINT
);

-- Portions per cover: pieces and grams of the main food, raw weight.
CREATE TABLE "z Grammature piatti" (
  "Id"                 INTEGER PRIMARY KEY AUTOINCREMENT,
  "Preparazione"       TEXT(100) COLLATE JETTEXT,
  "Alimento"           TEXT(100) COLLATE JETTEXT,
  "Pezzi"              SMALLINT,
  "Grammi"             SMALLINT
);

CREATE TABLE "z Riferimenti cucchiaino" (
  "Id"                 INTEGER PRIMARY KEY AUTOINCREMENT,
  "Prodotto"           TEXT(100) COLLATE JETTEXT,
  "Misura"             TEXT(50) COLLATE JETTEXT,
  "Grammi"             DOUBLE
);

CREATE TABLE "z Riferimenti cucchiaio" (
  "Id"                 INTEGER PRIMARY KEY AUTOINCREMENT,
  "Prodotto"           TEXT(100) COLLATE JETTEXT,
  "Misura"             TEXT(50) COLLATE JETTEXT,
  "Grammi"             DOUBLE
);

CREATE TABLE "z Riferimenti liquidi" (
  "Id"                 INTEGER PRIMARY KEY AUTOINCREMENT,
  "Liquido"            TEXT(100) COLLATE JETTEXT,
  "Misura"             TEXT(50) COLLATE JETTEXT,
  "Grammi"             DOUBLE
);

-- Waste when cleaning, weight lost in cooking, and the net yield.
CREATE TABLE "z Scarti e perdita di peso" (
  "Id"                 INTEGER PRIMARY KEY AUTOINCREMENT,
  "Prodotto"           TEXT(100) COLLATE JETTEXT,
  "Scarto"             DOUBLE,
  "PerditaPeso"        DOUBLE,
  "Resa"               DOUBLE,
  "Cottura"            TEXT(100) COLLATE JETTEXT
);

-- Combination-oven cooking sheet.
CREATE TABLE "z Scheda tecnica cottura" (
  "Id"                 INTEGER PRIMARY KEY AUTOINCREMENT,
  "Alimento"           TEXT(100) COLLATE JETTEXT,
  "Metodo"             TEXT(60) COLLATE JETTEXT,
  "Temperatura"        SMALLINT,
  "Tempo"              TEXT(30) COLLATE JETTEXT,
  "TemperaturaCuore"   SMALLINT,
  "Umidita"            SMALLINT,
  "Pezzatura"          TEXT(50) COLLATE JETTEXT,
  "Note"               TEXT(255) COLLATE JETTEXT
);

CREATE TABLE "z Stagionalità prodotti" (
  "Id"                 INTEGER PRIMARY KEY AUTOINCREMENT,
  "Prodotto"           TEXT(100) COLLATE JETTEXT,
  "Periodo"            TEXT(100) COLLATE JETTEXT
);

-- Grid layout of each information table: widths of grid columns 0 to 8 in
-- twips (as many as the widest table has) and the row height.
CREATE TABLE "T_TabelleInfo" (
  "NomeTabella"        TEXT(100) COLLATE JETTEXT NOT NULL,
  "LargCol_00"         INTEGER,
  "LargCol_01"         INTEGER,
  "LargCol_02"         INTEGER,
  "LargCol_03"         INTEGER,
  "LargCol_04"         INTEGER,
  "LargCol_05"         INTEGER,
  "LargCol_06"         INTEGER,
  "LargCol_07"         INTEGER,
  "LargCol_08"         INTEGER,
  "AltezzaRiga"        DOUBLE
);
CREATE UNIQUE INDEX "T_TabelleInfo.NomeTabella" ON "T_TabelleInfo"("NomeTabella");

-- One support row the report templates read.
CREATE TABLE "_AppoggioCambi" (
  "val_base"           TEXT(3) COLLATE JETTEXT,
  "val_controvalore"   TEXT(3) COLLATE JETTEXT,
  "cambio"             DOUBLE,
  "dec_base"           SMALLINT,
  "dec_controvalore"   SMALLINT,
  "DoruVaze"           DOUBLE
);

------------------------------------------------------------------------------
-- Application tables
------------------------------------------------------------------------------

-- Captions: the first two columns are no language; every column from the
-- third on is one, named by the language.
CREATE TABLE "Lingue" (
  "Chiave"             TEXT(255) COLLATE JETTEXT NOT NULL,
  "Finestra"           TEXT(60) COLLATE JETTEXT,
  "Italiano"           TEXT(255) COLLATE JETTEXT,
  "English"            TEXT(255) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "Lingue.Chiave" ON "Lingue"("Chiave");

-- Message entry n is the n-th row in PrimaryKey order; one column a language,
-- named as in Lingue.
CREATE TABLE "Messaggi" (
  "Numero"             INTEGER NOT NULL,
  "Italiano"           LONGTEXT COLLATE JETTEXT,
  "English"            LONGTEXT COLLATE JETTEXT
);
CREATE UNIQUE INDEX "Messaggi.PrimaryKey" ON "Messaggi"("Numero");

CREATE TABLE "Utente" (
  "RagioneSociale"     TEXT(100) COLLATE JETTEXT,
  "CognomeNome"        TEXT(100) COLLATE JETTEXT,
  "Indirizzo"          TEXT(100) COLLATE JETTEXT,
  "Cap"                TEXT(5) COLLATE JETTEXT,
  "Localita"           TEXT(100) COLLATE JETTEXT,
  "Provincia"          TEXT(5) COLLATE JETTEXT
);

CREATE TABLE "Appunti" (
  "CodAppunto"         INTEGER PRIMARY KEY AUTOINCREMENT,
  "Testo"              LONGTEXT COLLATE JETTEXT
);
CREATE UNIQUE INDEX "Appunti.Id_Appunti" ON "Appunti"("CodAppunto");

-- Stored statistics: SQL fills zrptStatistiche once "#T#", "#DAL#" and "#AL#"
-- are replaced by the title and the period.
CREATE TABLE "T_STATISTICHE" (
  "Codice"             INTEGER NOT NULL,
  "Descrizione"        TEXT(100) COLLATE JETTEXT,
  "SQL"                LONGTEXT COLLATE JETTEXT
);
CREATE UNIQUE INDEX "T_STATISTICHE.PrimaryKey" ON "T_STATISTICHE"("Codice");

CREATE TABLE "zrptStatistiche" (
  "Titolo"             TEXT(100) COLLATE JETTEXT,
  "Gruppo"             TEXT(100) COLLATE JETTEXT,
  "Codice"             TEXT(20) COLLATE JETTEXT,
  "Descrizione"        TEXT(100) COLLATE JETTEXT,
  "UM"                 TEXT(10) COLLATE JETTEXT,
  "Quantita"           DOUBLE,
  "Importo"            DOUBLE,
  "Numero"             INTEGER
);

-- Tips: Descrizione is the Italian text; a column named after a language is
-- preferred when it exists.
CREATE TABLE "T_Suggerimenti" (
  "Codice"             INTEGER NOT NULL,
  "Descrizione"        LONGTEXT COLLATE JETTEXT,
  "English"            LONGTEXT COLLATE JETTEXT
);
CREATE UNIQUE INDEX "T_Suggerimenti.PrimaryKey" ON "T_Suggerimenti"("Codice");

------------------------------------------------------------------------------
-- Report work tables: emptied and refilled right before the report that
-- reads them.
------------------------------------------------------------------------------

CREATE TABLE "x rptSpesamenu" (
  "Id_Prodotto"        INTEGER,
  "Id_Menu"            INTEGER,
  "Id_Tipo"            TEXT(3) COLLATE JETTEXT,
  "Id_SottoTipo"       TEXT(3) COLLATE JETTEXT,
  "DescrizioneT"       TEXT(100) COLLATE JETTEXT,
  "DescrizioneST"      TEXT(100) COLLATE JETTEXT,
  "DescrizioneP"       TEXT(100) COLLATE JETTEXT,
  "Quantita"           DOUBLE,
  "QuantitaAcq"        DOUBLE,
  "SiglaUM"            TEXT(10) COLLATE JETTEXT,
  "Costo"              DOUBLE
);
CREATE UNIQUE INDEX "x rptSpesamenu.Id_Prodotto" ON "x rptSpesamenu"("Id_Prodotto");
CREATE INDEX "x rptSpesamenu.Report" ON "x rptSpesamenu"("DescrizioneT", "DescrizioneST", "DescrizioneP");

CREATE TABLE "x rptScaricoMenu" (
  "Id_Prodotto"        INTEGER,
  "Id_Menu"            INTEGER,
  "Id_Tipo"            TEXT(3) COLLATE JETTEXT,
  "Id_SottoTipo"       TEXT(3) COLLATE JETTEXT,
  "DescrizioneT"       TEXT(100) COLLATE JETTEXT,
  "DescrizioneST"      TEXT(100) COLLATE JETTEXT,
  "DescrizioneP"       TEXT(100) COLLATE JETTEXT,
  "Quantita"           DOUBLE,
  "QuantitaAcq"        DOUBLE,
  "SiglaUM"            TEXT(10) COLLATE JETTEXT,
  "Costo"              DOUBLE,
  "CodiceBarre"        TEXT(20) COLLATE JETTEXT,
  "SiglaUMScarico"     TEXT(10) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "x rptScaricoMenu.Id_Prodotto" ON "x rptScaricoMenu"("Id_Prodotto");
CREATE INDEX "x rptScaricoMenu.Report" ON "x rptScaricoMenu"("DescrizioneT", "DescrizioneST", "DescrizioneP");

CREATE TABLE "x rptIngredienti" (
  "Posizione"          INTEGER,
  "Testo"              TEXT(255) COLLATE JETTEXT,
  "Descrizione"        TEXT(100) COLLATE JETTEXT,
  "Quantita"           DOUBLE,
  "UM"                 TEXT(10) COLLATE JETTEXT,
  "Percentuale"        DOUBLE,
  "Costo"              DOUBLE
);

CREATE TABLE "x rptSchedeRicette" (
  "IdRicetta"          INTEGER,
  "Porzioni"           DOUBLE,
  "Coperti"            DOUBLE,
  "PesoRicetta"        DOUBLE,
  "PesoUtilizzato"     DOUBLE
);

-- Riga is -17 to -1 for the heading block and 0 to 76 for the sheet rows.
CREATE TABLE "x rptAnalisiCosti" (
  "Progr"              INTEGER,
  "Riga"               SMALLINT,
  "C1"                 TEXT(255) COLLATE JETTEXT,
  "C2"                 TEXT(255) COLLATE JETTEXT,
  "C3"                 TEXT(255) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "x rptAnalisiCosti.Id_Riga" ON "x rptAnalisiCosti"("Riga", "Progr");
