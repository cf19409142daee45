/*
 * Lists the active details of one debt and hands the chosen instalments to
 * TRetornaParcelaOrigem::Retornar. RetornarParcelas is the modal entry: it checks first, then
 * opens the window and reports FProcessado. The grid shows FLista, while FDetalhes keeps the same
 * rows in the same order, so a source row number leads back to an instalment reference.
 */
#include "frmRetornaParcelaOrigem.h"

#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ItensGrade.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

TfrmRetornaParcelaOrigem::TfrmRetornaParcelaOrigem(int divida, const QString &modulo, const QList<int> &selecionadas,
                                                   QWidget *pai)
    : QDialog(pai)
    , FDivida(divida)
    , FModulo(modulo)
    , FLista(std::make_unique<TConjuntoDados>(QStringLiteral("qryDetalhes")))
{
    setObjectName(QStringLiteral("frmRetornaParcelaOrigem"));
    setWindowTitle(QStringLiteral("Retornar parcelas ao módulo origem"));
    resize(640, 380);

    grdDetalhes = new TGradeKolt(this);
    grdDetalhes->setSelectionMode(QAbstractItemView::MultiSelection);
    grdDetalhes->setSelectionBehavior(QAbstractItemView::SelectRows);
    btnProcessar = new QPushButton(QStringLiteral("&Processar"), this);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    ImgBotao(btnProcessar, 38);
    ImgBotao(btnFechar, 24);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnProcessar);
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdDetalhes);
    layout->addLayout(botoes);

    // The six columns are declared before CriarDados, in the order in which AdicionarLinha later
    // gives the values; a new column has to be added in both places.
    TConjuntoDados &l = *FLista;
    CampoLista(l, QStringLiteral("REF_LDIVIDA"), QMetaType::Int, QStringLiteral("Ref. Dívida"));
    CampoLista(l, QStringLiteral("REF_PARCELA"), QMetaType::Int, QStringLiteral("Ref. Parcela"));
    CampoLista(l, QStringLiteral("PARCELA"), QMetaType::Int, QStringLiteral("Parcela"));
    CampoLista(l, QStringLiteral("VENCIMENTO"), QMetaType::QDate, QStringLiteral("Dt. Vencimento"));
    CampoDinheiroLista(l, QStringLiteral("VALOR_IMPOSTO"), QStringLiteral("Valor Imposto"));
    CampoDinheiroLista(l, QStringLiteral("VALOR_TAXA"), QStringLiteral("Valor Taxa"));
    l.CriarDados();
    grdDetalhes->setModel(&l);

    ExecutarAcao(this, [this, &selecionadas] {
        FDetalhes = TRetornaParcelaOrigem::Detalhes(FDivida);
        for (const TDetalheRetorno &d : FDetalhes)
            AdicionarLinha(*FLista, {d.Divida, d.RefParcela, d.Parcela, d.Vencimento, d.Imposto, d.Taxa});
        // The set drops repeated references, and a reference that is not among the loaded details
        // simply selects nothing.
        const QSet<int> marcar(selecionadas.cbegin(), selecionadas.cend());
        grdDetalhes->clearSelection();
        // Rows were appended in the order of FDetalhes, so row i stands for detail i. Each Select
        // adds a whole row to those already marked.
        for (int i = 0; i < FDetalhes.size(); ++i)
            if (marcar.contains(FDetalhes[i].RefParcela))
                grdDetalhes->selectionModel()->select(grdDetalhes->model()->index(i, 0),
                                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    });
    connect(btnProcessar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnProcessarClick(); }, QStringLiteral("Atenção")); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here, where TConjuntoDados is a complete type, as the unique_ptr needs to delete it.
TfrmRetornaParcelaOrigem::~TfrmRetornaParcelaOrigem() = default;

QList<int> TfrmRetornaParcelaOrigem::Selecionadas() const
{
    // Grid rows are translated to source rows before indexing FDetalhes, and a row outside the
    // list is skipped.
    QList<int> lista;
    for (const int linha : grdDetalhes->LinhasSelecionadasOrigem())
        if (linha >= 0 && linha < FDetalhes.size())
            lista.append(FDetalhes[linha].RefParcela);
    return lista;
}

void TfrmRetornaParcelaOrigem::btnProcessarClick()
{
    // Refusals and aborts go on unchanged; another EKoltErro becomes a refusal that keeps its
    // message after a fixed prefix. In each case FProcessado stays false and the window stays
    // open.
    try {
        TRetornaParcelaOrigem::Retornar(FDivida, FModulo, Selecionadas());
    } catch (const ERecusa &) {
        throw;
    } catch (const EAbortado &) {
        throw;
    } catch (const EKoltErro &erro) {
        throw ERecusa(QStringLiteral("Erro"), QStringLiteral("Erro na execução do processamento\r\n") + erro.Mensagem());
    }
    FProcessado = true;
    Dialogos().Mensagem(QStringLiteral("Retornar a Origem"), QStringLiteral("Processo concluido com sucesso"),
                        IDialogos::TIcone::Informacao);
    accept();
}

bool TfrmRetornaParcelaOrigem::RetornarParcelas(int ARefDivida, const QString &AModuloOrigem, const QList<int> &AParcSel,
                                                QWidget *pai)
{
    // Stays false when ConferirAbertura throws, since the assignment after it is then skipped; the
    // window is not even built.
    bool valido = false;
    ExecutarAcao(pai, [&] {
        TRetornaParcelaOrigem::ConferirAbertura(ARefDivida, AModuloOrigem);
        valido = true;
    });
    if (!valido)
        return false;
    TfrmRetornaParcelaOrigem janela(ARefDivida, AModuloOrigem, AParcSel, pai);
    janela.exec();
    // The answer comes from the flag, not from exec(), so closing with "Fechar" gives false.
    return janela.Processado();
}
