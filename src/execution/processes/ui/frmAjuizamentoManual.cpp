/*
 * A modal form collects the court's numbers, the court and the attorney for a list of executions
 * and hands them to TAjuizamentoManual, which supplies the SQL, the checks and the filing itself.
 * The static entries build the dialog on the stack, run it, and read Dados, Selecionados and
 * SubExecucao after exec returns, while its widgets still exist. Inside, the constructor builds
 * the widgets first and loads the data second. The current row of the upper grid decides which
 * debts the lower one shows, while the selected rows decide which processes are filed. The
 * sub-execution flag is settled by Confirmar, so it has to run before that flag is read.
 */
#include "frmAjuizamentoManual.h"

#include "AcaoJanela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "FuncoesDatas.h"
#include "Dialogos.h"
#include "DialogosEntrada.h"
#include "FuncoesTexto.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ResumoGrade.h"

#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Serves both as the window caption and as the title handed to ExecutarAcao.
const QString Titulo = QStringLiteral("Ajuizamento Manual");

// Builds a line edit whose mask comes in the application's own notation and is converted for Qt.
// Reading the field back takes the same mask constant again, through ajuiz_Texto.
QLineEdit *ajuiz_Mascarado(const QString &mascara, QWidget *pai)
{
    auto *campo = new QLineEdit(pai);
    const TMascaraEdicao convertida = ConverterMascara(mascara);
    campo->setInputMask(convertida.MascaraQt);
    campo->setProperty("ManterLiterais", convertida.ManterLiterais);
    return campo;
}

// displayText is used because QLineEdit::text() drops the unfilled positions, while displayText
// keeps the blanks and separators in place, so TextoDaMascara can match each character to its
// place in the mask.
QString ajuiz_Texto(const QLineEdit *campo, const QString &mascara)
{
    return TextoDaMascara(ConverterMascara(mascara), campo->displayText());
}

// Field names are plain ASCII, but the labels carry accents and are stored as UTF-8. Decoding them
// as Latin-1 would turn each accented letter into two characters.
void ajuiz_Rotulos(TConjuntoDados &dados, const QList<std::pair<const char *, const char *>> &rotulos)
{
    for (const auto &[campo, rotulo] : rotulos)
        dados.DefinirRotulo(QLatin1String(campo), QString::fromUtf8(rotulo));
}

// Each mask is used twice, to build its field in MontarJanela and, for the federal and CNJ
// numbers, to take the text back in Dados. Changing one here therefore changes both what can be
// typed and what is filed.
const QString MascaraFederal = QStringLiteral("99999999999999999999;0; ");
const QString MascaraAnoFederal = QStringLiteral("0000-0;1; ");
const QString MascaraCNJ = QStringLiteral("9999999-99.9999.9.99.9999;0; ");

} // namespace

// Both datasets are created in the initializer list because MontarJanela attaches them to the
// grids as models. The loading runs inside ExecutarAcao, after the widgets it fills exist.
TfrmAjuizamentoManual::TfrmAjuizamentoManual(const QList<int> &processos, QWidget *pai)
    : QDialog(pai), FProcessos(std::make_unique<TConjuntoDados>(QStringLiteral("qryProcessos"))),
      FDividas(std::make_unique<TConjuntoDados>(QStringLiteral("qryDividas")))
{
    setObjectName(QStringLiteral("frmAjuizamentoManual"));
    setWindowTitle(Titulo);
    setMinimumSize(460, 500);
    MontarJanela();
    ExecutarAcao(this, [this, processos] {
        // Kept in a member because the filter on edProcesso consults it on every edit by the user.
        FComSinais = TAjuizamentoManual::NumeroComSinais();
        FProcessos->DefinirSQL(TAjuizamentoManual::SQLProcessos(processos));
        FProcessos->Abrir();
        ajuiz_Rotulos(*FProcessos, {{"PROTOCOLO", "Protocolo/Ano"},
                                    {"PROCESSO", "Processo Execução/Ano"},
                                    {"ID_LOTE", "Lote"},
                                    {"STATUS", "Situação"},
                                    {"VL_ATUALIZADO", "Vlr. Atualizado"},
                                    {"VL_AJUIZADO", "Vlr. Ajuizado"},
                                    {"VL_AJUIZADO_CORRECAO", "Vlr. Ajuizado Correção"},
                                    {"VL_AJUIZADO_JUROS", "Vlr. Ajuizado Juros"},
                                    {"VL_AJUIZADO_MULTA", "Vlr. Ajuizado Multa"},
                                    {"CONTRIBUINTE", "Contribuinte"},
                                    {"PR_SUBEXECUCAO", "Sub Execução"},
                                    {"PROCESSO_CNJ", "Processo CNJ"}});
        // The footer counts rows on the lot column and adds up the five money columns.
        QList<TResumoGrade> resumos = {{QStringLiteral("ID_LOTE"), TTipoResumo::Contagem, QStringLiteral(",0")}};
        const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
        for (const char *campo : {"VL_ATUALIZADO", "VL_AJUIZADO", "VL_AJUIZADO_CORRECAO", "VL_AJUIZADO_JUROS",
                                  "VL_AJUIZADO_MULTA"}) {
            resumos.append({QLatin1String(campo), TTipoResumo::Soma, QStringLiteral(",0.00")});
            const int coluna = FProcessos->IndiceCampo(QLatin1String(campo));
            // The cell text is made from the raw value, so a null amount shows as blank and stays
            // distinct from a real zero.
            grProcessos->DefinirTextoCelula(QLatin1String(campo), [this, coluna, brasil](int linha, const QString &) {
                const QVariant valor = FProcessos->data(FProcessos->index(linha, coluna), Qt::EditRole);
                return valor.isNull() ? QString() : ValorEmTexto(valor.toDouble());
            });
        }
        grProcessos->DefinirResumos(resumos);
        // Hidden from the user but still needed: MostrarDividas and Selecionados read the
        // execution id from this column.
        grProcessos->setColumnHidden(FProcessos->IndiceCampo(QStringLiteral("ID_EXECUCAO")), true);
        // Every process starts selected, so pressing OK without touching the grid files the whole
        // list.
        grProcessos->selectAll();
        // The SQL has to be in place before MostrarDividas, which sets its parameter E and opens
        // it.
        FDividas->DefinirSQL(TAjuizamentoManual::SQLDividas());
        MostrarDividas();
        ajuiz_Rotulos(*FDividas, {{"D001", "Modulo"},
                                  {"D019", "Inscrição Origem"},
                                  {"D004", "Ano Cobrança"},
                                  {"D017", "Nº  Inscrição Dívida"},
                                  {"D028", "Exercício de Inscrição"},
                                  {"D045", "Ano Base"},
                                  {"D068", "Valor Origem"},
                                  {"D010", "Valor Atual"},
                                  {"D020", "Tributo"},
                                  {"D025", "Data de Atualização"},
                                  {"D000", "Ref. Divida"}});
        spAno->setValue(ServerNow().date().year());
        for (const auto &[id, numero] : TAjuizamentoManual::Varas())
            cbVara->addItem(QString::number(numero), id);
        // Qt selects the first item added to an empty combo box. Going back to -1 leaves the court
        // unchosen, and the change signal reloads the attorneys for court 0 instead of leaving
        // those of the first court.
        cbVara->setCurrentIndex(-1);
    }, Titulo);
    edProcesso->setFocus();
}

// Defined here, where TConjuntoDados is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
TfrmAjuizamentoManual::~TfrmAjuizamentoManual() = default;

// Creates the widgets and their connections without reading data. Everything is parented to the
// dialog, so Qt deletes it along with the window.
void TfrmAjuizamentoManual::MontarJanela()
{
    auto *layout = new QVBoxLayout(this);
    grProcessos = new TGradeKolt(this);
    grProcessos->setModel(FProcessos.get());
    grProcessos->DefinirPainelAgrupamento(true);
    grProcessos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grProcessos->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(grProcessos, 2);
    grDividas = new TGradeKolt(this);
    grDividas->setModel(FDividas.get());
    layout->addWidget(grDividas, 1);
    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would listen to the old one.
    connect(grProcessos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ExecutarAcao(this, [this] { MostrarDividas(); }, Titulo); });

    auto *campos = new QFormLayout;
    edProcesso = new QLineEdit(this);
    edProcesso->setMaxLength(20);
    // textEdited fires for typing and not for setText, so writing the filtered text back does not
    // call this handler again. The text is replaced only when the filter changed something,
    // because setText also moves the cursor to the end.
    connect(edProcesso, &QLineEdit::textEdited, this, [this](const QString &texto) {
        const QString filtrado = TAjuizamentoManual::FiltrarNumero(texto, FComSinais);
        if (filtrado != texto)
            edProcesso->setText(filtrado);
    });
    spAno = new QSpinBox(this);
    spAno->setRange(1900, 3000);
    cbVara = new QComboBox(this);
    cbProcurador = new QComboBox(this);
    connect(cbVara, &QComboBox::currentIndexChanged, this,
            [this] { ExecutarAcao(this, [this] { CarregarProcuradores(); }, Titulo); });
    edFederal = ajuiz_Mascarado(MascaraFederal, this);
    edAnoFederal = ajuiz_Mascarado(MascaraAnoFederal, this);
    edCNJ = ajuiz_Mascarado(MascaraCNJ, this);
    campos->addRow(QStringLiteral("Número do Processo:"), edProcesso);
    campos->addRow(QStringLiteral("Ano:"), spAno);
    campos->addRow(QStringLiteral("Vara:"), cbVara);
    campos->addRow(QStringLiteral("Procurador:"), cbProcurador);
    campos->addRow(QStringLiteral("Número da Execução Federal:"), edFederal);
    campos->addRow(QStringLiteral("Ano:"), edAnoFederal);
    campos->addRow(QStringLiteral("Número do Processo CNJ:"), edCNJ);
    layout->addLayout(campos);

    auto *botoes = new QDialogButtonBox(this);
    QPushButton *ok = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton *cancelar = botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    ImgBotao(ok, 11);
    ImgBotao(cancelar, 10);
    layout->addWidget(botoes);
    // OK is tied to Confirmar and not directly to accept, so a refusal or a "no" keeps the dialog
    // open with everything typed.
    connect(ok, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] {
            if (Confirmar())
                accept();
        }, Titulo);
    });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Rebuilds the attorney list whenever the court changes. With no court chosen the item data is
// empty and toInt gives 0, so court 0 is asked for.
void TfrmAjuizamentoManual::CarregarProcuradores()
{
    cbProcurador->clear();
    for (const TProcuradorDaVara &procurador : TAjuizamentoManual::ProcuradoresDaVara(cbVara->currentData().toInt()))
        cbProcurador->addItem(procurador.Nome, procurador.Id);
}

// Shows the debts of the current row, which may differ from the selected ones. The grid can group
// rows, so the view index is mapped back to a dataset row. With no current row the first one is
// used: for ids 41 and 57 that gives 41. An empty list gives id 0.
void TfrmAjuizamentoManual::MostrarDividas()
{
    const QModelIndex atual = grProcessos->currentIndex();
    const int linha = atual.isValid() ? grProcessos->IndiceOrigem(atual).row() : 0;
    const int coluna = FProcessos->IndiceCampo(QStringLiteral("ID_EXECUCAO"));
    const int processo = FProcessos->Quantidade() > 0 && coluna >= 0
                             ? FProcessos->data(FProcessos->index(linha, coluna), Qt::EditRole).toInt()
                             : 0;
    // The query is closed and opened again so that it runs with the new parameter.
    FDividas->Fechar();
    FDividas->DefinirParametro(QStringLiteral("E"), processo);
    FDividas->Abrir();
}

// Gathers the fields as typed and checks nothing; that is left to Conferir. A court or attorney
// not chosen becomes 0. Status is not filled here, the static entries set it.
TDadosAjuizamento TfrmAjuizamentoManual::Dados() const
{
    TDadosAjuizamento dados;
    dados.Processo = edProcesso->text();
    dados.Ano = spAno->value();
    dados.Vara = cbVara->currentData().toInt();
    dados.Procurador = cbProcurador->currentData().toInt();
    dados.NumeroFederal = ajuiz_Texto(edFederal, MascaraFederal);
    // Taken exactly as displayed, so the separator and the blanks of the mask come along, unlike
    // the two numbers that go through ajuiz_Texto.
    dados.AnoFederal = edAnoFederal->displayText();
    dados.ProcessoCNJ = ajuiz_Texto(edCNJ, MascaraCNJ);
    return dados;
}

// Returns the ids in dataset order, whatever the order of the clicks or the sorting of the grid.
// With ids 10, 20 and 30, selecting the third row and then the first gives 10, 30. Indexes that
// map to no dataset row are dropped, since the loop only looks up real rows.
QList<int> TfrmAjuizamentoManual::Selecionados() const
{
    const int coluna = FProcessos->IndiceCampo(QStringLiteral("ID_EXECUCAO"));
    QList<int> processos;
    QSet<int> linhas;
    for (const QModelIndex &indice : grProcessos->selectionModel()->selectedRows())
        linhas.insert(grProcessos->IndiceOrigem(indice).row());
    for (int linha = 0; linha < FProcessos->Quantidade(); ++linha)
        if (linhas.contains(linha))
            processos << FProcessos->data(FProcessos->index(linha, coluna), Qt::EditRole).toInt();
    return processos;
}

// Runs the refusals first and the question second, so the user is not asked about data that
// Conferir turns down.
bool TfrmAjuizamentoManual::Confirmar()
{
    const TDadosAjuizamento dados = Dados();
    const QList<int> processos = Selecionados();
    if (const auto recusa = TAjuizamentoManual::Conferir(processos, dados)) {
        Dialogos().Mensagem(recusa->Titulo, recusa->Mensagem, IDialogos::TIcone::Informacao);
        return false;
    }
    // A negative result means no sub-executions. With -1 the question is titled "Atenção" and the
    // flag becomes false; with 0 or more it is titled "Confirmação" and the flag becomes true.
    const int inicial = TAjuizamentoManual::SubExecInicial(dados);
    const QString pergunta = TAjuizamentoManual::Pergunta(dados, inicial, int(processos.size()));
    if (!Dialogos().Pergunta(inicial < 0 ? QStringLiteral("Atenção") : QStringLiteral("Confirmação"), pergunta)) {
        edProcesso->setFocus();
        return false;
    }
    // Stored only after a "yes", just before the dialog closes.
    FSubExecucao = inicial >= 0;
    return true;
}

// False means either that the dialog was cancelled or that the filing itself returned false; the
// two cases are not told apart.
bool TfrmAjuizamentoManual::AjuizaProcesso(QWidget *pai, int processo, bool status)
{
    TfrmAjuizamentoManual dialogo({processo}, pai);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    TDadosAjuizamento dados = dialogo.Dados();
    dados.Status = status;
    return TAjuizamentoManual::AjuizaProcesso(processo, dados, dialogo.SubExecucao());
}

// The list is both input and output. Cancelling empties it and returns ".", so the result text is
// not empty even though nothing was filed.
QString TfrmAjuizamentoManual::AjuizaProcessoLote(QWidget *pai, QList<int> &processos, bool status)
{
    TfrmAjuizamentoManual dialogo(processos, pai);
    if (dialogo.exec() != QDialog::Accepted) {
        processos.clear();
        return QStringLiteral(".");
    }
    TDadosAjuizamento dados = dialogo.Dados();
    dados.Status = status;
    // Narrowed to the selection before filing: given 5, 8 and 9 with 8 deselected, only 5 and 9 go
    // on.
    processos = dialogo.Selecionados();
    return TAjuizamentoManual::AjuizaProcessoLote(processos, dados, dialogo.SubExecucao(), nullptr);
}
