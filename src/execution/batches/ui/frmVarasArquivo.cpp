/*
 * Shows the courts of an imported batch in an editable grid and saves them when the user accepts.
 * Executar is the way in: it loads the batch, runs the dialog and passes the result of Varas() to
 * the save. The data lives in two places tied by row number: FModelo holds the cells the user
 * edits, and FVaras holds the whole records, including the address id that has no column. Row n of
 * the model must therefore stay entry n of FVaras, so the model's rows must not be sorted or
 * removed.
 */
#include "frmVarasArquivo.h"

#include "AcaoJanela.h"
#include "EditoresGrade.h"
#include "GradeKolt.h"
#include "PegarImovel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

// The order must match both the header labels and the cells given to appendRow in the constructor,
// as the values are used as column numbers.
enum TColunaVara { ColNumero, ColMunicipio, ColEndereco, ColNumeroEndereco, ColComplemento };

// Serves as the header text and as the key that gives the column its list of choices, so both uses
// must share this constant.
const QString TituloMunicipio = QStringLiteral("Município / Comarca");

// Stores the value with its own type. The flags are set in full because a QStandardItem is
// editable by default, and a read-only cell has to lose that flag.
QStandardItem *varas_Celula(const QVariant &valor, bool editavel)
{
    auto *item = new QStandardItem;
    item->setData(valor, Qt::EditRole);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editavel)
        flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    return item;
}

} // namespace

TfrmVarasArquivo::TfrmVarasArquivo(const QList<TVaraArquivo> &varas, const QStringList &municipios, QWidget *pai)
    : QDialog(pai)
    , FVaras(varas)
{
    setObjectName(QStringLiteral("frmVarasArquivo"));
    setWindowTitle(QStringLiteral("Importação de Varas do Arquivo"));
    FModelo = new QStandardItemModel(0, 5, this);
    FModelo->setHorizontalHeaderLabels({QStringLiteral("Nº Vara"), TituloMunicipio, QStringLiteral("Endereço"),
                                        QStringLiteral("Nº Endereço"), QStringLiteral("Complemento")});
    for (const TVaraArquivo &vara : FVaras)
        FModelo->appendRow({varas_Celula(vara.NumVara, false), varas_Celula(vara.Municipio, true),
                            varas_Celula(vara.Endereco, false), varas_Celula(vara.NumEnd, true),
                            varas_Celula(vara.Complemento, true)});
    grVaras = new TGradeKolt(this);
    grVaras->setObjectName(QStringLiteral("grVaras"));
    grVaras->setModel(FModelo);
    // A single click is enough to open an editor. Cells made without the editable flag ignore it,
    // which leaves a click on the address free to open the picker.
    grVaras->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grVaras->setSelectionBehavior(QAbstractItemView::SelectItems);
    grVaras->setSelectionMode(QAbstractItemView::SingleSelection);
    QList<TItemLista> lista;
    // The value and the text are the same name, because the model and TVaraArquivo both keep the
    // municipality by name and not by code.
    for (const QString &municipio : municipios)
        lista.append({municipio, municipio});
    EditoresDaGrade(*grVaras)->DefinirListaFixa(TituloMunicipio, lista);
    grVaras->horizontalHeader()->setSectionResizeMode(ColMunicipio, QHeaderView::Stretch);
    grVaras->horizontalHeader()->setSectionResizeMode(ColEndereco, QHeaderView::Stretch);
    connect(grVaras, &QAbstractItemView::clicked, this, [this](const QModelIndex &indice) {
        if (indice.column() == ColEndereco)
            ExecutarAcao(this, [this, indice] { EscolherEndereco(indice.row()); });
    });

    auto *salvar = new QPushButton(QStringLiteral("&Salvar"), this);
    salvar->setObjectName(QStringLiteral("btSalvar"));
    auto *desfazer = new QPushButton(QStringLiteral("&Desfazer"), this);
    desfazer->setObjectName(QStringLiteral("btDesfazer"));
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("btFechar"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(salvar);
    botoes->addWidget(desfazer);
    botoes->addWidget(fechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grVaras, 1);
    layout->addLayout(botoes);
    connect(salvar, &QPushButton::clicked, this, &QDialog::accept);
    // "Desfazer" and "Fechar" do the same thing: both reject the dialog, and Executar then saves
    // nothing.
    connect(desfazer, &QPushButton::clicked, this, &QDialog::reject);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    resize(760, 320);
}

// Returns a merged copy and leaves FVaras as it is. Only the three editable columns are read from
// the model; the address is already in FVaras. A house number that does not convert becomes 0, and
// the complement loses its outer spaces.
QList<TVaraArquivo> TfrmVarasArquivo::Varas() const
{
    QList<TVaraArquivo> varas = FVaras;
    for (int linha = 0; linha < varas.size(); ++linha) {
        varas[linha].Municipio = FModelo->item(linha, ColMunicipio)->data(Qt::EditRole).toString();
        varas[linha].NumEnd = FModelo->item(linha, ColNumeroEndereco)->data(Qt::EditRole).toInt();
        varas[linha].Complemento = FModelo->item(linha, ColComplemento)->data(Qt::EditRole).toString().trimmed();
    }
    return varas;
}

// Asks for an address and puts it in the given row. Cancelling, or a reference of 0 or less,
// changes nothing.
void TfrmVarasArquivo::EscolherEndereco(int linha)
{
    TPegarImovel pegar;
    pegar.SetTitulo(QStringLiteral("Endereços"));
    if (!pegar.Executar() || pegar.Referencial() <= 0)
        return;
    // The id, status and text are set together in FVaras, because Varas() does not read the
    // address column back. The cell below is updated only for display.
    FVaras[linha].CodEnd = pegar.Referencial();
    FVaras[linha].Status = 2;
    FVaras[linha].Endereco = TRetornoForum::TextoEndereco(pegar.Referencial());
    FModelo->item(linha, ColEndereco)->setData(FVaras.at(linha).Endereco, Qt::EditRole);
}

void TfrmVarasArquivo::Executar(QWidget *pai, int lote)
{
    const QList<TVaraArquivo> varas = TRetornoForum::VarasDoLote(lote);
    // A batch with no courts opens no window.
    if (varas.isEmpty())
        return;
    QStringList municipios;
    for (const auto &[codigo, nome] : TRetornoForum::Municipios())
        municipios << nome;
    TfrmVarasArquivo dialogo(varas, municipios, pai);
    // Addresses picked before a rejection are lost too, as they were kept only in the dialog's own
    // copy of the courts.
    if (dialogo.exec() != QDialog::Accepted)
        return;
    // Every court of the batch is passed to the save, whether or not the user changed it.
    TRetornoForum::SalvarVaras(dialogo.Varas());
}

#include "moc_frmVarasArquivo.cpp"
