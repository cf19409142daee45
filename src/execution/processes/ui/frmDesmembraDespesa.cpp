/*
 * Dialog that lets the user pair ticked debts of one execution process with ticked expenses and
 * hands each pairing to FDesmembra, whose result is returned at the end. Both grids show in-memory
 * copies with a tick column: the debts are copied from a dictionary query, the expenses from
 * FDespesas. The debt grid must be built before LerDividas runs, because that method fills the
 * columns defined there. Each successful pass takes its expenses out of FDespesas and rebuilds
 * both copies, and the dialog accepts itself once no expense is left.
 */
#include "frmDesmembraDespesa.h"

#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "DicionarioDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QVBoxLayout>

#include <utility>

namespace {

// Tick column shared by both datasets; desm_Marcadas and MarcarTodas work on either one because
// the name is the same in the two.
const QString desm_Selecionado = QStringLiteral("SELECIONADO");

void desm_FormatoDinheiro(TCampo &campo)
{
    campo.FormatoExibicao = QStringLiteral("R$ ,0.00");
    campo.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
}

void desm_Campo(TConjuntoDados &dados, const QString &nome, QMetaType::Type tipo, const QString &rotulo,
                bool dinheiro = false)
{
    TCampo campo = NovoCampo(nome, tipo, rotulo);
    if (dinheiro)
        desm_FormatoDinheiro(campo);
    dados.AdicionarCampo(campo);
}

// Values go in by position, so the list must follow the order in which the fields were added. In
// the expense dataset, 0 is the tick, 3 is VALOR and 7 is VALOR_MOTIVO.
void desm_Linha(TConjuntoDados &dados, const QVariantList &valores)
{
    dados.Adicionar();
    for (int i = 0; i < valores.size(); ++i)
        dados.DefinirValor(i, valores.at(i));
    dados.Gravar();
}

// The rows whose selection is ticked, in list order.
QList<int> desm_Marcadas(TConjuntoDados &dados)
{
    QList<int> linhas;
    // The counter runs beside the cursor, so ticks on rows 0 and 2 of four give {0, 2}. The walk
    // leaves the cursor past the last row, which is why a caller that wants one of these rows has
    // to go there with IrPara.
    int linha = 0;
    for (dados.Primeiro(); !dados.Fim(); dados.Proximo(), ++linha)
        if (dados.Valor(desm_Selecionado).toBool())
            linhas.append(linha);
    return linhas;
}

} // namespace

TfrmDesmembraDespesa::TfrmDesmembraDespesa(int idExecucao, QWidget *pai)
    : QDialog(pai), FIdExecucao(idExecucao), FDesmembra(idExecucao),
      FDicionario(std::make_unique<TDicionario_Dados>()),
      FDadosDividas(std::make_unique<TConjuntoDados>(QStringLiteral("Dividas"))),
      FDadosDespesas(std::make_unique<TConjuntoDados>(QStringLiteral("Despesas")))
{
    setWindowTitle(QStringLiteral("Desmembrar Despesas"));
    resize(980, 620);
    auto *layout = new QVBoxLayout(this);

    auto *tipo = new QGroupBox(QStringLiteral("Tipo de Desmembramento"), this);
    auto *tipoLayout = new QHBoxLayout(tipo);
    rbCopiar = new QRadioButton(QStringLiteral("Copiar"), tipo);
    rbRatear = new QRadioButton(QStringLiteral("Ratear"), tipo);
    tipoLayout->addWidget(rbCopiar);
    tipoLayout->addWidget(rbRatear);
    tipoLayout->addStretch();
    layout->addWidget(tipo);

    chkDividas = new QCheckBox(QStringLiteral("Selecionar todos as Dívidas"), this);
    layout->addWidget(chkDividas);
    grdDividas = new TGradeKolt(this);
    layout->addWidget(grdDividas, 1);
    chkDespesas = new QCheckBox(QStringLiteral("Selecionar todas as Despesas"), this);
    layout->addWidget(chkDespesas);
    grdDespesas = new TGradeKolt(this);
    layout->addWidget(grdDespesas, 1);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnProcessar = new QPushButton(QStringLiteral("&Processar"), this);
    btnProcessar->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    ImgBotao(btnProcessar, 42);
    ImgBotao(btnCancelar, 24);
    botoes->addWidget(btnProcessar);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);

    MontarGradeDividas();

    TConjuntoDados &t = *FDadosDespesas;
    desm_Campo(t, desm_Selecionado, QMetaType::Bool, QStringLiteral("Selecionado"));
    desm_Campo(t, QStringLiteral("COMPLEMENTO"), QMetaType::QString, QStringLiteral("Complemento"));
    desm_Campo(t, QStringLiteral("DESCRICAO"), QMetaType::QString, QStringLiteral("Descrição"));
    desm_Campo(t, QStringLiteral("VALOR"), QMetaType::Double, QStringLiteral("Valor"), true);
    desm_Campo(t, QStringLiteral("DT_LANCAMENTO"), QMetaType::QDate, QStringLiteral("Lançamento"));
    desm_Campo(t, QStringLiteral("USUARIO"), QMetaType::QString, QStringLiteral("Usuário"));
    desm_Campo(t, QStringLiteral("POSSUI_VALOR"), QMetaType::QString, QStringLiteral("Possui Valor"));
    desm_Campo(t, QStringLiteral("VALOR_MOTIVO"), QMetaType::Double, QStringLiteral("Valor Motivo"), true);
    t.CriarDados();
    grdDespesas->setModel(&t);
    grdDespesas->DefinirEstiloColuna(desm_Selecionado, TGradeKolt::TEstiloColuna::MarcacaoEditavel);
    grdDespesas->DefinirBandas({{QStringLiteral("Despesas"),
                                 {desm_Selecionado, QStringLiteral("COMPLEMENTO"), QStringLiteral("DESCRICAO"),
                                  QStringLiteral("VALOR"), QStringLiteral("DT_LANCAMENTO"), QStringLiteral("USUARIO"),
                                  QStringLiteral("POSSUI_VALOR"), QStringLiteral("VALOR_MOTIVO")}}});

    // Read once here and from then on only shortened by ProcessarClick. LerDespesas rebuilds its
    // grid from this list, so an expense already processed does not come back.
    FDespesas = TDesmembraDespesa::Despesas(FIdExecucao);
    LerDividas();
    LerDespesas();

    connect(chkDividas, &QCheckBox::toggled, this, [this](bool marcar) { MarcarTodas(*FDadosDividas, marcar); });
    connect(chkDespesas, &QCheckBox::toggled, this, [this](bool marcar) { MarcarTodas(*FDadosDespesas, marcar); });
    connect(btnProcessar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { ProcessarClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmDesmembraDespesa::~TfrmDesmembraDespesa()
{
    // The grids are child widgets, deleted by the base class after the unique_ptr members have
    // already freed the datasets. Detaching the models here keeps the views from holding pointers
    // to freed data.
    grdDividas->setModel(nullptr);
    grdDespesas->setModel(nullptr);
    if (FDicionario->Active())
        FDicionario->Deactivate();
}

// The debts come from the debt dictionary: its grid columns, captions and
// order, preceded by the selection, in a copy the clerk ticks.
void TfrmDesmembraDespesa::MontarGradeDividas()
{
    // The dictionary names the table as the debt register does.
    FDicionario->Table = QStringLiteral("KOLT_LDivida");
    // Key and filter have to be in place before Activate below, whose result decides whether the
    // grid gets any debt column at all.
    FDicionario->KeyField = QStringLiteral("D000");
    FDicionario->SetExternalFilter(TDesmembraDespesa::CondicaoDividas(FIdExecucao));
    TConjuntoDados &d = *FDadosDividas;
    desm_Campo(d, desm_Selecionado, QMetaType::Bool, QStringLiteral("Selecionado"));
    // The tick comes first and the dictionary's columns are appended. When Activate fails this
    // stays the only column, and the text columns further down are skipped because their fields do
    // not exist.
    QStringList colunas{desm_Selecionado};
    if (FDicionario->Activate()) {
        // Taken by value: the money format given to D010 must change only the copy in this dialog,
        // not the dictionary's own field.
        for (TCampo campo : FDicionario->GridDataSet()->Campos()) {
            if (campo.Nome.compare(QStringLiteral("D010"), Qt::CaseInsensitive) == 0)
                desm_FormatoDinheiro(campo);
            d.AdicionarCampo(campo);
        }
        colunas += FDicionario->Grade()->ColunasGrade;
    }
    d.CriarDados();
    grdDividas->setModel(&d);
    // Only the dictionary's grid columns show, in its order.
    QHeaderView *cabecalho = grdDividas->horizontalHeader();
    // The copy holds all the dictionary's fields, also those its grid leaves out, because D000 is
    // needed to find the debt again. Fields outside colunas are therefore hidden, not dropped.
    for (int coluna = 0; coluna < d.Campos().size(); ++coluna)
        grdDividas->setColumnHidden(coluna, !colunas.contains(d.Campos().at(coluna).Nome, Qt::CaseInsensitive));
    // Moving a section changes visual positions but not logical ones, so the visual index is
    // looked up anew on each pass. With fields SELECIONADO, D000, D010 and colunas SELECIONADO,
    // D010, D000, pass 1 moves D010 from position 2 to 1; that pushes D000 to 2, where pass 2
    // finds it in place.
    for (int i = 0; i < colunas.size(); ++i) {
        const int coluna = d.IndiceCampo(colunas.at(i));
        if (coluna >= 0)
            cabecalho->moveSection(cabecalho->visualIndex(coluna), i);
    }
    grdDividas->DefinirEstiloColuna(desm_Selecionado, TGradeKolt::TEstiloColuna::MarcacaoEditavel);
    grdDividas->DefinirBandas({{QStringLiteral("Dívidas"), colunas}});
    for (const QString &coluna : TDividaDesmembrar::ColunasComTexto()) {
        if (d.IndiceCampo(coluna) < 0)
            continue;
        // The shown text comes from the FDividas entry with the same D000 as the row; without a
        // match the cell keeps its own text. Only this and the column name are captured, so the
        // lookup sees the current FDividas after each new read and needs no second registration.
        grdDividas->DefinirTextoCelula(coluna, [this, coluna](int linha, const QString &texto) {
            const int divida = FDadosDividas->index(linha, FDadosDividas->IndiceCampo(QStringLiteral("D000")))
                                   .data(Qt::EditRole)
                                   .toInt();
            for (const TDividaDesmembrar &v : std::as_const(FDividas))
                if (v.Divida == divida)
                    return v.Texto(coluna);
            return texto;
        });
    }
}

void TfrmDesmembraDespesa::LerDividas()
{
    TConjuntoDados &d = *FDadosDividas;
    // FDividas carries the debts as the split needs them, the dataset only what is shown and
    // ticked. Both are renewed together so that each row's D000 can be found in the list.
    FDividas = TDesmembraDespesa::Dividas(FIdExecucao);
    d.CriarDados();
    if (FDicionario->Active()) {
        TConjuntoDados &origem = *FDicionario->GridDataSet();
        for (origem.Primeiro(); !origem.Fim(); origem.Proximo()) {
            d.Adicionar();
            d.DefinirValor(desm_Selecionado, false);
            // Copied by field name, since the tick column shifts the positions by one against the
            // dictionary's dataset.
            for (const TCampo &campo : origem.Campos())
                d.DefinirValor(campo.Nome, origem.Valor(campo.Nome));
            d.Gravar();
        }
    }
    d.Primeiro();
}

void TfrmDesmembraDespesa::LerDespesas()
{
    TConjuntoDados &t = *FDadosDespesas;
    t.CriarDados();
    // Row n of the dataset must stay FDespesas.at(n), because ProcessarClick turns ticked row
    // numbers straight into list positions. Sorting or filtering here would pair ticks with the
    // wrong expenses.
    for (const TDespesaDesmembrar &v : FDespesas)
        desm_Linha(t, {false, v.Complemento, v.Descricao, v.Valor, v.Lancamento.date(), v.Usuario, v.PossuiValor,
                       v.ValorMotivo});
    t.Primeiro();
}

// Sets the tick of each row to the state of the "select all" box, overwriting single ticks, and
// puts the cursor back on the first row.
void TfrmDesmembraDespesa::MarcarTodas(TConjuntoDados &dados, bool marcar)
{
    for (dados.Primeiro(); !dados.Fim(); dados.Proximo()) {
        dados.Editar();
        dados.DefinirValor(desm_Selecionado, marcar);
        dados.Gravar();
    }
    dados.Primeiro();
}

void TfrmDesmembraDespesa::ProcessarClick()
{
    TTipoDesmembramento tipo = TTipoDesmembramento::Nenhum;
    if (rbCopiar->isChecked())
        tipo = TTipoDesmembramento::Copiar;
    else if (rbRatear->isChecked())
        tipo = TTipoDesmembramento::Ratear;
    // Without a choice only the focus moves; the call goes on and Processar receives Nenhum.
    if (tipo == TTipoDesmembramento::Nenhum)
        rbCopiar->setFocus();
    QList<TDividaDesmembrar> dividas;
    for (const int linha : desm_Marcadas(*FDadosDividas)) {
        FDadosDividas->IrPara(linha);
        const int divida = FDadosDividas->Valor(QStringLiteral("D000")).toInt();
        // Matched by D000 and not by row number, because the rows come in the dictionary's order
        // and FDividas from a separate read.
        for (const TDividaDesmembrar &v : std::as_const(FDividas))
            if (v.Divida == divida)
                dividas.append(v);
    }
    // Kept for use after Processar too: the same row numbers select the expenses now and remove
    // them from FDespesas later.
    const QList<int> marcadas = desm_Marcadas(*FDadosDespesas);
    QList<TDespesaDesmembrar> despesas;
    for (const int linha : marcadas)
        despesas.append(FDespesas.at(linha));
    // If this throws, nothing below runs, so the expenses and the ticks stay as they were and the
    // user can correct the choice.
    FDesmembra.Processar(tipo, dividas, despesas);
    // Removed from the back so that the positions still to come stay valid. For rows 1 and 3,
    // taking 1 out first would move the expense at 3 down to 2.
    for (int i = int(marcadas.size()) - 1; i >= 0; --i)
        FDespesas.removeAt(marcadas.at(i));
    if (FDespesas.isEmpty()) {
        accept();
        return;
    }
    // The fresh rows start unticked, so the two "select all" boxes must be cleared to match them.
    chkDividas->setChecked(false);
    chkDespesas->setChecked(false);
    // Has to come before LerDividas, which copies whatever rows the dictionary holds.
    if (FDicionario->Active())
        FDicionario->Refresh();
    LerDividas();
    LerDespesas();
}

bool TfrmDesmembraDespesa::DesmembraProcesso(int idExecucao, QList<TLinhaDesmembrada> &resultado, QWidget *pai)
{
    // Cleared first, so each way out that brings no rows leaves the list empty, also a cancel
    // after some expenses were already processed.
    resultado.clear();
    if (TDesmembraDespesa::Despesas(idExecucao).isEmpty())
        return true;
    TfrmDesmembraDespesa janela(idExecucao, pai);
    // Accepted is reached only from ProcessarClick with no expense left; closing the dialog while
    // some remain counts as cancelled.
    if (janela.exec() != QDialog::Accepted) {
        Dialogos().Mensagem(QStringLiteral("Cancelado..."), QStringLiteral("Processo cancelado pelo usuário"),
                            IDialogos::TIcone::Informacao);
        return false;
    }
    resultado = janela.Desmembramento().Resultado();
    return true;
}
