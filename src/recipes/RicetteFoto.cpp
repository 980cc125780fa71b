// The recipe window's photo tab and the method-text import: a folder view
// and a file list of the pictures in the chosen folder, the preview, the
// association of the previewed file with the recipe, its removal, the zoom;
// and "&Importa ..." appending a text file to the method.
//
// The association is a folder (stored with "/" and the letter case the file
// system gives it) and a file name; the store copies the file into the photo
// folder when the recipe is saved.
#include "recipes/Ricette.h"
#include "platform/widgets/GuardedDialog.h"
#include "ui_Ricette.h"

#include "platform/dao/dao.h"
#include "platform/file/LetturaFile.h"
#include "services/FileShell.h"
#include "services/Globali.h"
#include "services/Input.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"
#include "services/Passo.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QImageReader>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringListModel>
#include <QTextCursor>
#include <QTreeView>

std::function<QString(QWidget*, const QString&, const QString&, const QString&)> Ricette::DialogoApriFile;

namespace {

const QColor kGrigio(192, 192, 192);

// The picture files the list shows, letter case aside.
const QString kModello = QStringLiteral("*.bmp;*.ico;*.wmf;*.emf;*.jpg;*.gif");

bool ImmagineElencata(const QString& nome)
{
    static const QList<QRegularExpression> modelli = [] {
        QList<QRegularExpression> m;
        for (const QString& parte : kModello.split(QLatin1Char(';')))
            m << QRegularExpression(QRegularExpression::wildcardToRegularExpression(parte),
                                    QRegularExpression::CaseInsensitiveOption);
        return m;
    }();
    for (const QRegularExpression& r : modelli)
        if (r.match(nome).hasMatch())
            return true;
    return false;
}

} // namespace

void Ricette::collegaFoto()
{
    // No drive list here: the folder view shows the file system from its
    // root and starts at the photo folder.
    m_ui->Drive1->setVisible(false);
    m_modelloCartelle = new QFileSystemModel(this);
    m_modelloCartelle->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_modelloCartelle->setRootPath(QDir::rootPath());
    m_ui->Dir1->setModel(m_modelloCartelle);
    for (int c = 1; c < m_modelloCartelle->columnCount(); ++c)
        m_ui->Dir1->hideColumn(c);
    connect(m_ui->Dir1, &QTreeView::clicked, this,
            [this](const QModelIndex& i) { Dir1_Change(m_modelloCartelle->filePath(i)); });

    m_modelloFile = new QStringListModel(this);
    m_ui->File1->setModel(m_modelloFile);
    m_ui->File1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_ui->File1->setSelectionMode(QAbstractItemView::SingleSelection);
    // A file is previewed when the user selects it. The list taking the
    // focus makes its first file current without selecting it, so a click on
    // that file changes the selection alone: the selection is what counts.
    connect(m_ui->File1->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_selezioneDaCodice)
            File1_Click();
    });

    for (int i = 0; i <= 2; ++i)
        connect(SSCommand1(i), &QPushButton::clicked, this, [this, i] { SSCommand1_Click(i); });
    connect(m_ui->SSCommand4, &QPushButton::clicked, this, [this] { SSCommand4_Click(); });

    QString cartella = G().Impostazioni.PercorsoImmagini;
    if (cartella.isEmpty() || !QFileInfo(cartella).isDir())
        cartella = QDir::homePath();
    Passo([&] { Dir1_Change(cartella); });
}

int Ricette::SelezionaFile(const QString& nome) const
{
    if (nome.isEmpty())
        return -1;
    const QStringList voci = m_modelloFile->stringList();
    for (int i = 0; i < voci.size(); ++i)
        if (voci[i].compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void Ricette::selezionaFile(int indice)
{
    m_selezioneDaCodice = true;
    if (indice >= 0 && indice < m_modelloFile->rowCount()) {
        const QModelIndex i = m_modelloFile->index(indice);
        m_ui->File1->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
        m_ui->File1->scrollTo(i);
    } else {
        m_ui->File1->selectionModel()->clear();
    }
    m_selezioneDaCodice = false;
}

QString Ricette::FileSelezionato() const
{
    const QModelIndexList scelti = m_ui->File1->selectionModel()->selectedIndexes();
    return scelti.isEmpty() ? QString() : scelti.first().data().toString();
}

void Ricette::Dir1_Change(const QString& cartella)
{
    QString vera = CercaPercorso(cartella);
    if (vera.isEmpty() || !QFileInfo(vera).isDir())
        vera = cartella;
    // The file system's own spelling, without a trailing "/".
    m_cartellaFoto = QDir::cleanPath(QFileInfo(vera).absoluteFilePath());
    QStringList nomi;
    for (const QString& n : QDir(m_cartellaFoto).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase))
        if (ImmagineElencata(n))
            nomi << n;
    m_selezioneDaCodice = true;
    m_modelloFile->setStringList(nomi);
    m_selezioneDaCodice = false;
    Passo([this] {
        const QModelIndex i = m_modelloCartelle->index(m_cartellaFoto);
        if (i.isValid()) {
            m_ui->Dir1->setCurrentIndex(i);
            m_ui->Dir1->scrollTo(i);
        }
    });
    SSCommand1(0)->setEnabled(false);
    m_anteprima = QPixmap();
    m_ui->Image1->clear();
    m_ui->lblDidascalia->clear();
}

QImage LeggiFoto(const QString& percorso, const QSize& massimo)
{
    // Only what the screen shows is decoded: a camera's 6000 x 4000 photo
    // is read straight at the size of the panel, never whole. The images
    // folder may be anyone's: only a plain file is read (a pipe put in a
    // listed photo's place is never waited on).
    const std::unique_ptr<QFile> file = lettura::ApriFileSemplice(percorso, lettura::Collegamenti::Segui);
    if (!file)
        return QImage();
    QImageReader lettore(file.get());
    lettore.setAutoTransform(true);
    QSize originale = lettore.size();
    if (originale.isValid() && lettore.transformation().testFlag(QImageIOHandler::TransformationRotate90))
        originale.transpose();
    if (originale.isValid() && massimo.isValid()
        && (originale.width() > massimo.width() || originale.height() > massimo.height())) {
        QSize scalata = originale.scaled(massimo, Qt::KeepAspectRatio);
        if (lettore.transformation().testFlag(QImageIOHandler::TransformationRotate90))
            scalata.transpose();
        lettore.setScaledSize(scalata);
    }
    return lettore.read();
}

// The largest size a photo is shown at: the zoomed photo fills the detail
// panel; the preview is smaller.
QSize Ricette::misuraFoto() const
{
    QSize s = m_ui->Image1->size().expandedTo(QSize(200, 150));
    if (QWidget* pannello = m_ui->Image2->parentWidget())
        s = s.expandedTo(pannello->size());
    return s.expandedTo(QSize(640, 480));
}

void Ricette::File1_Click()
{
    const QString nome = FileSelezionato();
    if (nome.isEmpty() || !m_ui->lblFile->text().isEmpty())
        return;
    const QString percorso = m_cartellaFoto + QLatin1Char('/') + nome;
    Protetto(QStringLiteral("#046"), [&] {
        const QImage immagine = LeggiFoto(percorso, misuraFoto());
        if (immagine.isNull()) {
            // Said in the user's language, with the file it is about; the
            // preview of another photo does not stay under its name.
            m_anteprima = QPixmap();
            m_ui->Image1->clear();
            m_ui->lblDidascalia->clear();
            SSCommand1(0)->setEnabled(false);
            Messaggio(QStringLiteral("983") + QDir::toNativeSeparators(percorso));
            return;
        }
        m_anteprima = QPixmap::fromImage(immagine);
        m_ui->Image1->setPixmap(m_anteprima.scaled(m_ui->Image1->size().expandedTo(QSize(200, 150)),
                                                   Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_ui->lblDidascalia->setText(nome);
        SSCommand1(0)->setEnabled(true);
    });
}

void Ricette::mostraCartellaFoto(bool presente)
{
    if (presente)
        Passo([this] { Dir1_Change(m_ui->lblPath->text()); });
    selezionaFile(SelezionaFile(m_ui->lblFile->text()));
}

void Ricette::SSCommand1_Click(int indice)
{
    switch (indice) {
    case 0: {
        // Only a previewed file can be associated.
        const QString nome = FileSelezionato();
        if (m_anteprima.isNull() || nome.isEmpty() || !m_ui->lblFile->text().isEmpty())
            return;
        SegnaModifica();
        m_ui->lblPath->setText(m_cartellaFoto.endsWith(QLatin1Char('/')) ? m_cartellaFoto
                                                                         : m_cartellaFoto + QLatin1Char('/'));
        m_ui->lblFile->setText(nome);
        for (QWidget* w : std::initializer_list<QWidget*>{m_ui->Dir1, m_ui->File1}) {
            ColoreSfondo(w, kGrigio);
            w->setEnabled(false);
        }
        // The photo menu prints the photo associated.
        m_ui->Image2->setPixmap(m_anteprima);
        SSCommand1(0)->setEnabled(false);
        SSCommand1(1)->setEnabled(true);
        break;
    }
    case 1:
        SegnaModifica();
        m_ui->lblPath->clear();
        m_ui->lblFile->clear();
        for (QWidget* w : std::initializer_list<QWidget*>{m_ui->Dir1, m_ui->File1}) {
            ColoreSfondo(w, ColoreBianco);
            w->setEnabled(true);
        }
        m_anteprima = QPixmap();
        m_ui->Image1->clear();
        m_ui->Image2->clear();
        m_ui->lblDidascalia->clear();
        selezionaFile(-1);
        SSCommand1(1)->setEnabled(false);
        SSCommand1(0)->setEnabled(false);
        break;
    case 2:
        m_ui->Image2->setPixmap(m_anteprima.isNull() ? m_ui->Image1->pixmap() : m_anteprima);
        m_ui->pnlSecondario->setVisible(false);
        m_ui->Image2->setVisible(true);
        break;
    default:
        break;
    }
}

// Appends a text file to the method; a cancelled dialog or a failure leaves
// the method as it was.
void Ricette::SSCommand4_Click()
{
    Passo([this] {
        const QString titolo = TestoMessaggio(325);
        const QString filtro = TestoLingua(QStringLiteral("Ricette.FiltroTesto.C"), QStringLiteral("File di testo"))
                             + QStringLiteral(" (*.txt *.TXT)");
        const QString cartella = G().PercorsoProgramma;
        // The window may be closed while the dialog is open: then nothing
        // of it is touched again.
        const QPointer<Ricette> finestra(this);
        const QString file = DialogoApriFile ? DialogoApriFile(this, titolo, cartella, filtro)
                                             : widgets::openFileGuarded(this, titolo, cartella, filtro);
        if (!finestra || file.isEmpty())
            return;
        const QString testo = LeggiFileTesto(file);
        // A text the method cannot hold is not taken in part: the method
        // stays as it was and the box names the file.
        QString mostrato = testo;
        mostrato.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        if (EccessoTesto(m_caricata.esecuzione, m_ui->txtE->toPlainText() + mostrato) > 0) {
            MostraBox(TestoMessaggio(945) + QDir::toNativeSeparators(file), 48);
            return;
        }
        QTextCursor fine(m_ui->txtE->document());
        fine.movePosition(QTextCursor::End);
        fine.insertText(testo);
        m_ui->txtE->setFocus();
    });
}
