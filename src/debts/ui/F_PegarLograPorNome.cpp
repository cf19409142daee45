/*
 * Runs a modal street search and turns the rows accepted into a filter over the caller's column
 * placeholder. Each edit in the search box reopens the dataset behind the grid, and the
 * constructor already runs one search with the box empty. SelecionaLogradouro covers the whole
 * path: it builds the dialog, waits for it and asks Escolhidos for the filter.
 */
#include "F_PegarLograPorNome.h"

#include "AcaoJanela.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_PegarLograPorNome::TF_PegarLograPorNome(QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("F_PegarLograPorNome"));
    setWindowTitle(QStringLiteral("Selecione o Logradouro Desejado"));
    // Owned through its Qt parent, so it is deleted with the dialog and needs no destructor here.
    FLogradouros = new TConjuntoDados(QStringLiteral("qryLogradouros"), this);

    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    edtPesquisa->setMaxLength(TamanhoNomeLogradouro);
    grdLogradouros = new TGradeKolt(this);
    grdLogradouros->setObjectName(QStringLiteral("grdLogradouros"));
    grdLogradouros->setModel(FLogradouros);
    grdLogradouros->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLogradouros->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdLogradouros->setEditTriggers(QAbstractItemView::NoEditTriggers);

    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    ImgBotao(btnOK, 11);
    ImgBotao(btnCancelar, 10);

    auto *pesquisa = new QHBoxLayout;
    pesquisa->addWidget(new QLabel(QStringLiteral("Pesquisar:"), this));
    pesquisa->addWidget(edtPesquisa, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(pesquisa);
    layout->addWidget(grdLogradouros, 1);
    layout->addLayout(botoes);
    resize(560, 420);

    // The search box writes in upper case and narrows the list as it goes.
    connect(edtPesquisa, &QLineEdit::textEdited, this, [this](const QString &texto) {
        const QString maiusculas = texto.toUpper();
        // setText moves the cursor to the end, so the position is put back: typing "b" between the
        // letters of "AC" gives "ABC" with the cursor still at 2, not 3. It does not emit
        // textEdited, so this handler is not entered again.
        if (maiusculas != texto) {
            const int cursor = edtPesquisa->cursorPosition();
            edtPesquisa->setText(maiusculas);
            edtPesquisa->setCursorPosition(cursor);
        }
        ExecutarAcao(this, [this] { Pesquisar(); });
    });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    ExecutarAcao(this, [this] { Pesquisar(); });
}

void TF_PegarLograPorNome::Pesquisar()
{
    // Takes the text from the box and not from the signal, so it sees the upper-case version and
    // can also serve the constructor.
    AbrirLogradourosAtivos(*FLogradouros, AliasPadrao, edtPesquisa->text());
}

TFiltroLogra TF_PegarLograPorNome::Escolhidos(const QString &ACampoFiltro) const
{
    QList<int> linhas = grdLogradouros->LinhasSelecionadasOrigem();
    if (linhas.isEmpty()) {
        // With no selection, every street of the current search is taken. LerTodas comes before
        // Quantidade so that the count covers the full result. If the search found nothing, the
        // list stays empty.
        FLogradouros->LerTodas();
        for (int linha = 0; linha < FLogradouros->Quantidade(); ++linha)
            linhas.append(linha);
    }
    QList<TLogradouroEscolhido> escolhidos;
    // The columns are located by name once, before the loop. EditRole reads the stored value, not
    // the text formatted for display.
    const int referencial = FLogradouros->IndiceCampo(QStringLiteral("REFERENCIAL"));
    const int nome = FLogradouros->IndiceCampo(QStringLiteral("LOGRADOURO"));
    for (int linha : linhas)
        escolhidos.append({FLogradouros->index(linha, referencial).data(Qt::EditRole).toInt(),
                           FLogradouros->index(linha, nome).data(Qt::EditRole).toString()});
    TFiltroLogra filtro;
    AcrescentarLogradouros(filtro, ACampoFiltro, escolhidos);
    return filtro;
}

TFiltroLogra TF_PegarLograPorNome::SelecionaLogradouro(const QString &ACampoFiltro, QWidget *pai)
{
    TF_PegarLograPorNome janela(pai);
    if (janela.exec() != QDialog::Accepted)
        return TFiltroLogra();
    // The filter is returned by value, so it outlives the dialog, which is destroyed on return.
    return janela.Escolhidos(ACampoFiltro);
}
