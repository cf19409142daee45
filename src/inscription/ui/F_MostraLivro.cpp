/*
 * Lets the user pick one debt book of a given type from a modal grid and hands back its
 * REFERENCIAL. The constructor runs the query and wires the grid, PegaLivro runs the dialog, and
 * Escolhido reads the answer. The dataset's current row is the shared state: a click on the grid
 * moves it, and the result is taken from it rather than from the grid's selection.
 */
#include "F_MostraLivro.h"

#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "LivrosDivida.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

TF_MostraLivro::TF_MostraLivro(int livro, const QString &tipoLivro, QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("F_MostraLivro"));
    setWindowTitle(QStringLiteral("Livros"));
    setModal(true);

    quLivros = new TConjuntoDados(QStringLiteral("quLivros"), this);
    quLivros->DefinirConexao(AliasPadrao);
    quLivros->DefinirSQL(SQLLivrosAbertosDoTipo);
    // The type has to be bound before Abrir runs the query below.
    quLivros->DefinirParametro(QStringLiteral("TIPO"), tipoLivro);
    quLivros->AdicionarCampo(NovoCampo(QStringLiteral("REFERENCIAL"), QMetaType::Int, QStringLiteral("Referencial"), false));
    quLivros->AdicionarCampo(NovoCampo(QStringLiteral("LIVRO"), QMetaType::Int, QStringLiteral("Livro"), true, 0, 8));
    quLivros->AdicionarCampo(NovoCampo(QStringLiteral("ANO"), QMetaType::Int, QStringLiteral("Ano"), true, 0, 8));
    quLivros->AdicionarCampo(NovoCampo(QStringLiteral("MODELO"), QMetaType::Int, QStringLiteral("Modelo"), true, 0, 8));
    quLivros->AdicionarCampo(NovoCampo(QStringLiteral("ULTIMA_PAGINA"), QMetaType::Int, QStringLiteral("Última Página"), true, 0, 12));
    quLivros->AdicionarCampo(
        NovoCampo(QStringLiteral("NUM_REGISTROS"), QMetaType::Int, QStringLiteral("Registros da Última Página"), true, 0, 12));
    quLivros->AdicionarCampo(NovoCampo(QStringLiteral("DESCRICAO"), QMetaType::QString, QStringLiteral("Descrição"), true, 30, 30));
    quLivros->DefinirCamposChave(QStringLiteral("REFERENCIAL"));
    quLivros->Abrir();

    auto *layout = new QVBoxLayout(this);
    grLivros = new TGradeKolt(this);
    grLivros->setObjectName(QStringLiteral("grLivros"));
    grLivros->setSelectionMode(QAbstractItemView::SingleSelection);
    grLivros->setSelectionBehavior(QAbstractItemView::SelectRows);
    grLivros->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grLivros->setModel(quLivros);
    grLivros->horizontalHeader()->setStretchLastSection(true);
    grLivros->resizeColumnsToContents();
    layout->addWidget(grLivros, 1);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btOk = new QPushButton(QStringLiteral("&Ok"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    // Ok stays off until a row is clicked, so a book that is merely positioned on opening cannot
    // be confirmed without a click.
    btOk->setEnabled(false);
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    ImgBotao(btOk, 42);
    ImgBotao(btCancelar, 10);
    botoes->addWidget(btOk);
    botoes->addWidget(btCancelar);
    layout->addLayout(botoes);

    connect(grLivros, &QAbstractItemView::clicked, this, [this](const QModelIndex &indice) {
        // The clicked index belongs to the grid, so it is mapped back to the dataset's row before
        // IrPara. An index that maps to nothing gives row -1 and is ignored.
        const int linha = grLivros->IndiceOrigem(indice).row();
        if (linha >= 0) {
            quLivros->IrPara(linha);
            btOk->setEnabled(true);
        }
    });
    // Qt emits clicked for the first click of a double click, so the dataset is already on that
    // row when this accepts.
    connect(grLivros, &QAbstractItemView::doubleClicked, this, [this] {
        if (btOk->isEnabled())
            accept();
    });
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    Posicionar(livro);
    resize(780, 380);
}

void TF_MostraLivro::Posicionar(int livro)
{
    // Zero or a negative book skips the search. Setting the current index emits no clicked signal,
    // so Ok remains disabled.
    if (livro > 0 && quLivros->Localizar(QStringLiteral("REFERENCIAL"), livro))
        grLivros->setCurrentIndex(grLivros->IndiceNaGrade(quLivros->index(quLivros->Linha(), 1)));
}

int TF_MostraLivro::Escolhido() const
{
    // Returns -1 when cancelled, or when there is no open dataset or current row.
    if (result() != QDialog::Accepted || !quLivros->Ativo() || quLivros->Linha() < 0)
        return -1;
    return quLivros->Valor(QStringLiteral("REFERENCIAL")).toInt();
}

int TF_MostraLivro::PegaLivro(int Livro, const QString &TipoLivro, const QString &Ano)
{
    // The year does not narrow the list; only TipoLivro reaches the query.
    Q_UNUSED(Ano);
    TF_MostraLivro dialogo(Livro, TipoLivro, QApplication::activeWindow());
    dialogo.exec();
    return dialogo.Escolhido();
}

#include "moc_F_MostraLivro.cpp"
