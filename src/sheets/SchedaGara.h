#pragma once
// The competition recipe card: free-text work sheets for a cooking
// competition, one row each in table SchedaGara (ArchivioGara). A list of
// the stored cards searches by title; a toolbar starts, deletes and saves
// cards. The main window prints the card shown with SchedaGara.rpt.
//
// The card shown is the one whose code the window holds: a new card gets
// the code its insert gave, and every later save rewrites that row. A pick
// in the list follows the tree-plus-detail rule: after Cancel, or a Yes
// whose save was refused, it keeps the card and its edits.

#include "sheets/ArchivioGara.h"
#include "services/Finestre.h"

#include <QList>
#include <memory>

namespace Ui { class SchedaGara; }
class QAction;
class QComboBox;
class QLabel;
class QScrollBar;
class QToolBar;

namespace sheets {

class ComboSchede;

class SchedaGara : public FinestraLavoro {
    Q_OBJECT
public:
    explicit SchedaGara(QWidget* parent = nullptr);
    ~SchedaGara() override;

    // The boxes of the card: txt1(i) writes column ColonneGara()[i] (its Tag).
    static constexpr int kCaselle = 32;
    QWidget* txt1(int indice) const { return m_txt1.value(indice); }
    QString Testo(int indice) const;
    void ImpostaTesto(int indice, const QString& testo);
    QString Titolo() const { return Testo(0).trimmed(); }

    // Empties every box (an edit where a box held text).
    void Delete();
    // The toolbar's buttons by key ("Nuovo", "Elimina", "Salva").
    void Toolbar1_ButtonClick(const QString& chiave);
    void Nuovo();
    void Elimina();
    // "Salva": true when the card is stored. Refused (no title, a title
    // already stored) or failed ("#020"): false, and nothing else changes.
    bool Salva();
    bool SalvaDati(bool esistente);
    void AggiornaCombo();
    bool ControllaDati();
    void ConfiguraTasti(int n);
    void Abilita_Disab(bool abilita, const QColor& colore);
    void MenuStampa(bool attivo);
    void CmbSchede_DropDown();
    void CmbSchede_Click(int indice);
    void CmbSchede_GotFocus();

    bool SalvaAbilitato() const;
    bool Changed() const { return SalvaAbilitato(); }
    void setChanged(bool modificata);
    // The code of the card shown; 0 while it is none or new.
    qint64 CodiceCaricato() const { return m_codice; }
    bool SchedaEsistente() const { return m_esistente; }

    QAction* pulsante(const QString& chiave) const;
    ComboSchede* CmbSchede() const;
    QComboBox* Combo1() const;
    QScrollBar* VScroll1() const;
    QWidget* pct0() const;
    QWidget* pct1() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // As much of the card as the frame's work area holds.
    QSize sizeHint() const override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void CostruisciScheda();
    void ImpostaToolbar();
    void CaricaSchede(const QList<VoceGara>& voci);
    void CaricaScheda(qint64 codice);
    void CmbSchede_Change(const QString& testo);
    void ChiudiScheda();
    void MostraCampo(QWidget* campo);
    void Form_Activate();
    void Campo_Change();
    TestiGara TestiScheda() const;

    std::unique_ptr<Ui::SchedaGara> ui;
    ArchivioGara m_archivio;
    QToolBar* m_toolbar = nullptr;
    QList<QWidget*> m_txt1;
    qint64 m_codice = 0;
    bool m_esistente = false;
    bool m_modificato = false;
    bool m_ricaricaLista = false;
    bool m_trattieni = false;     // the card and its edits stay through a pick
    int m_indiceScheda = -1;
};

} // namespace sheets
