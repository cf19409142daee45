/*
 * Lists execution processes and cancels all those listed, in one of two forms selected by FForma:
 * their debts, or the processes themselves. Three conditions, for execution, debt and improper
 * processes, are kept as SQL text with "0=0" meaning no restriction. Each filter action replaces
 * its condition and calls Carregar, which rebuilds the query, the title, the filter icon and the
 * state of the buttons. Executar confirms, processes the ids from ExecucoesListadas and reloads
 * the list. A derived form passes its own TForma and title and adds widgets to FCorpo.
 */
#include "frmCancelaExecucaoLote.h"

#include "AcaoJanela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "ControleProgressoJanela.h"
#include "DicionarioDados.h"
#include "Dialogos.h"
#include "ExecucaoLote.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "ServicosDicionario.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace frmcancexec {

// The code is the position in the list: 0 gives "Em Aberto", 3 gives "Quitado". A code outside 0
// to 6 gives an empty text, while a value that cannot be converted becomes 0 and reads "Em
// Aberto".
QString TextoStatusExecucao(const QVariant &valor)
{
    static const QStringList textos = {QStringLiteral("Em Aberto"), QStringLiteral("Em Acordo"),
                                       QStringLiteral("Em Ajuizamento"), QStringLiteral("Quitado"),
                                       QStringLiteral("Cancelado"), QStringLiteral("Suspenso"),
                                       QStringLiteral("Desmembrado")};
    return textos.value(valor.toInt());
}

// Blank text and the neutral "0=0" both count as no filter, with surrounding spaces ignored;
// "STATUS = 1" would count as active.
bool FiltroAtivo(const QString &condicao)
{
    return !condicao.trimmed().isEmpty() && condicao.trimmed() != QLatin1String("0=0");
}

} // namespace frmcancexec

TfrmCancelaExecucaoLote::TfrmCancelaExecucaoLote(QWidget *pai)
    : TfrmCancelaExecucaoLote(TCancelaExecucaoLote::TForma::Debitos, QStringLiteral("Cancelar Débitos em Lote"), pai)
{
}

// The order matters: the object name is set before the filter builder copies it into NomeTela, and
// MontarJanela creates the data set and buttons that Carregar uses.
TfrmCancelaExecucaoLote::TfrmCancelaExecucaoLote(TCancelaExecucaoLote::TForma forma, const QString &titulo, QWidget *pai)
    : TF_Padrao(titulo, pai)
    , FForma(forma)
    , FTitulo(titulo)
{
    setObjectName(forma == TCancelaExecucaoLote::TForma::Debitos ? QStringLiteral("frmCancelaExecucaoLote")
                                                                  : QStringLiteral("frmCancelaProcExecLote"));
    setWindowTitle(titulo);
    FConstrutor = std::make_unique<TConstrutorDeFiltro>();
    FConstrutor->NomeTela = objectName();
    // A temporary batch object is enough here, since it only prepares the filter builder for this
    // form.
    TCancelaExecucaoLote(forma).PrepararFiltro(*FConstrutor);
    FDicionario = std::make_unique<TDicionario_Dados>();
    FDicionario->Table = QStringLiteral("KOLT_LDIVIDA");
    FDicionario->KeyField = QStringLiteral("D000");
    FDicionario->Options = TDicionario_Dados::ddUseFilter;
    MontarJanela();
    resize(1000, 600);
    // The first load runs with all three conditions at "0=0". The virtual Botoes called from it
    // resolves to this class's version, because a derived part does not exist yet during this
    // constructor.
    ExecutarAcao(this, [this] { Carregar(); }, FTitulo);
}

// The dictionary is activated only when the debt filter is first used, hence the test. The
// destructor is defined here because the header only forward-declares the types held by the
// unique_ptr members, and deleting them needs the full definitions.
TfrmCancelaExecucaoLote::~TfrmCancelaExecucaoLote()
{
    if (FDicionario->Active())
        FDicionario->Deactivate();
}

void TfrmCancelaExecucaoLote::MontarJanela()
{
    btnFiltrar = new QPushButton(QStringLiteral("Filtrar"), this);
    btnFiltrar->setObjectName(QStringLiteral("btnFiltrar"));
    btnFiltrar->setIcon(IconeFiltro(0));
    auto *menu = new QMenu(btnFiltrar);
    menu->addAction(QStringLiteral("Execução"), this, [this] { ExecutarAcao(this, [this] { FiltrarExecucao(); }, FTitulo); });
    menu->addAction(QStringLiteral("Dívida"), this, [this] { ExecutarAcao(this, [this] { FiltrarDivida(); }, FTitulo); });
    btnFiltrar->setMenu(menu);
    chkIndevidos = new QCheckBox(QStringLiteral("Filtrar processo de execução indevidos, onde situação da divida de "
                                                "origem seja diferente de [Em Aberto]"),
                                 this);
    chkIndevidos->setObjectName(QStringLiteral("chkIndevidos"));

    FExecucoes = new TConjuntoDados(QStringLiteral("qryExecucoes"), this);
    FExecucoes->DefinirConexao(AliasPadrao);
    // Field name, type and column heading. ID_EXECUCAO and STATUS are also looked up by name
    // elsewhere in this class, so renaming them here means changing those places too.
    const struct {
        const char *nome;
        QMetaType::Type tipo;
        const char *rotulo;
    } campos[] = {
        {"ID_EXECUCAO", QMetaType::Int, "Referencial"},
        {"STATUS", QMetaType::Int, "Situação"},
        {"PR_EXECUCAO", QMetaType::QString, "Processo de Execução"},
        {"PR_EXECUCAO_ANO", QMetaType::Int, "Ano do Processo"},
        {"PT_FORUM", QMetaType::Int, "Protocolo Fórum"},
        {"PT_FORUM_ANO", QMetaType::Int, "Pt. Fórum Ano"},
        {"SEQUENCIA", QMetaType::Int, "Processo Admin."},
        {"SEQUENCIA_ANO", QMetaType::Int, "Processo Admin. Ano"},
        {"ID_MESTRE", QMetaType::Int, "ID Mestre"},
        {"ID_VARA", QMetaType::Int, "Vara"},
        {"ID_LOTE", QMetaType::Int, "Lote"},
        {"VL_AJUIZADO", QMetaType::Double, "Valor Ajuizado"},
        {"PROCURADOR", QMetaType::QString, "Procurador"},
        {"DEVEDOR", QMetaType::QString, "Devedor"},
        {"DESPESAS_JUDICIAIS", QMetaType::Double, "Despesas Judiciais"},
        {"VALOR_ATUALIZADO", QMetaType::Double, "Valor Atualizado"},
        {"QTD_ACORDOS", QMetaType::Int, "Quantidade Acordos"},
        {"TIPO_APENSAMENTO", QMetaType::Int, "Tipo Apensamento"},
    };
    // The headings hold accented characters and are decoded as UTF-8; the field names are plain
    // ASCII.
    for (const auto &campo : campos)
        FExecucoes->AdicionarCampo(NovoCampo(QString::fromLatin1(campo.nome), campo.tipo, QString::fromUtf8(campo.rotulo)));
    grdExecucoes = new TGradeKolt(this);
    grdExecucoes->setObjectName(QStringLiteral("grdExecucoes"));
    grdExecucoes->setModel(FExecucoes);
    grdExecucoes->DefinirTextoCelula(QStringLiteral("STATUS"),
                                     [](int, const QString &texto) { return frmcancexec::TextoStatusExecucao(texto.toInt()); });

    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnProcessar = new QPushButton(QStringLiteral("&Processar"), this);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnProcessar->setObjectName(QStringLiteral("btnProcessar"));
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    ImgBotao(btnImprimir, 32);
    ImgBotao(btnProcessar, 10);
    ImgBotao(btnFechar, 24);

    auto *topo = new QHBoxLayout;
    topo->addWidget(btnFiltrar);
    topo->addWidget(chkIndevidos, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnImprimir);
    botoes->addStretch();
    botoes->addWidget(btnProcessar);
    botoes->addWidget(btnFechar);
    // Kept as a member so a derived form can append below the grid. The grid's stretch of 2 gives
    // it twice the share of a widget added with 1.
    FCorpo = new QVBoxLayout;
    FCorpo->addWidget(grdExecucoes, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addLayout(FCorpo, 1);
    layout->addLayout(botoes);

    connect(chkIndevidos, &QCheckBox::toggled, this, [this] { ExecutarAcao(this, [this] { chkIndevidosClick(); }, FTitulo); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btnImprimirClick(); }, FTitulo); });
    connect(btnProcessar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Executar(); }, FTitulo); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
}

// Dismissing the filter window keeps the current condition and list. Confirming it blank removes
// the execution condition, while the debt condition stays in force.
void TfrmCancelaExecucaoLote::FiltrarExecucao()
{
    if (!FConstrutor->Executar())
        return;
    FFiltroExecucao = FConstrutor->Resultado.trimmed().isEmpty() ? QStringLiteral("0=0") : FConstrutor->Resultado;
    Carregar();
}

void TfrmCancelaExecucaoLote::FiltrarDivida()
{
    // Activated on first use and then left active for later filters; if activation fails, the
    // condition and the list stay as they were.
    if (!FDicionario->Active() && !FDicionario->Activate())
        return;
    if (!FDicionario->FilterExecute())
        return;
    // Without a filter object the result is empty, which the next line turns into "0=0".
    const QString resultado = FDicionario->FilterObj() ? FDicionario->FilterObj()->Resultado : QString();
    FFiltroDivida = resultado.trimmed().isEmpty() ? QStringLiteral("0=0") : resultado;
    Carregar();
}

// The improper-process filter replaces the other two: ticking it resets both and disables the
// filter button. Unticking does not bring them back, so the list returns without any restriction.
void TfrmCancelaExecucaoLote::chkIndevidosClick()
{
    const bool marcado = chkIndevidos->isChecked();
    btnFiltrar->setEnabled(!marcado);
    if (marcado) {
        FFiltroExecucao = QStringLiteral("0=0");
        FFiltroDivida = QStringLiteral("0=0");
    }
    FFiltroIndevidos = marcado ? TCancelaExecucaoLote::CondicaoIndevidos() : QStringLiteral("0=0");
    Carregar();
}

// The data set is closed before its SQL changes. All rows are read before counting, because the
// title and the Processar button depend on the full total; 12 rows add " - Total de registros: 12"
// to the title.
void TfrmCancelaExecucaoLote::Carregar()
{
    FExecucoes->Fechar();
    FExecucoes->DefinirSQL(TCancelaExecucaoLote::SqlListagem(FFiltroExecucao, FFiltroDivida, FFiltroIndevidos));
    FExecucoes->Abrir();
    FExecucoes->LerTodas();
    const int quantidade = FExecucoes->Quantidade();
    setWindowTitle(quantidade > 0 ? FTitulo + QStringLiteral(" - Total de registros: ") + QString::number(quantidade)
                                  : FTitulo);
    // Icon 1 marks an active execution or debt filter; the checkbox condition does not affect it.
    btnFiltrar->setIcon(IconeFiltro(frmcancexec::FiltroAtivo(FFiltroExecucao) || frmcancexec::FiltroAtivo(FFiltroDivida)
                                        ? 1
                                        : 0));
    Botoes();
}

// Called at the end of each load, so an empty list cannot be processed. A derived form can
// override it to apply its own rule.
void TfrmCancelaExecucaoLote::Botoes()
{
    btnProcessar->setEnabled(FExecucoes->Quantidade() > 0);
}

// Returns the id of every row in list order, regardless of any selection in the grid. EditRole
// asks the model for the value rather than its display text.
QList<int> TfrmCancelaExecucaoLote::ExecucoesListadas() const
{
    QList<int> ids;
    FExecucoes->LerTodas();
    const int coluna = FExecucoes->IndiceCampo(QStringLiteral("ID_EXECUCAO"));
    for (int linha = 0; linha < FExecucoes->rowCount(); ++linha)
        ids.append(FExecucoes->index(linha, coluna).data(Qt::EditRole).toInt());
    return ids;
}

void TfrmCancelaExecucaoLote::btnImprimirClick()
{
    // Joins the descriptions of both filters with a space; the final trim drops that space when
    // one of them is empty.
    const QString subtitulo = QStringList{FConstrutor->LinhaApres,
                                          FDicionario->FilterObj() ? FDicionario->FilterObj()->LinhaApres : QString()}
                                  .join(QLatin1Char(' '))
                                  .trimmed();
    PrintGrid(*grdExecucoes,
              FForma == TCancelaExecucaoLote::TForma::Debitos
                  ? QStringLiteral("Débitos para serem cancelados em Lote")
                  : QStringLiteral("Processos de Execução para serem cancelados em Lote"),
              subtitulo, true, 30000);
}

// Confirms, runs and reports. The ids are collected only after the confirmation, from the rows
// loaded at that moment.
void TfrmCancelaExecucaoLote::Executar()
{
    const bool debitos = FForma == TCancelaExecucaoLote::TForma::Debitos;
    if (!Dialogos().Pergunta(QStringLiteral("Aviso"),
                             debitos ? QStringLiteral("Confirmar o cancelamento de todos os débitos?")
                                     : QStringLiteral("Confirmar o cancelamento de todos os Processos de Execução?"))) {
        Dialogos().Mensagem(QStringLiteral("Aviso"), QStringLiteral("Cancelamento Abortado pelo Usuário!"),
                            IDialogos::TIcone::Informacao);
        return;
    }
    // Created before the progress window, which needs its stop question, and kept until the end
    // because the refusals are read from it.
    TCancelaExecucaoLote lote(FForma);
    TControleProgressoJanela progresso(this, FTitulo, {QStringLiteral("Aviso"), lote.PerguntaParada()});
    const TResultadoCancelaExecucao resultado = lote.Processar(ExecucoesListadas(), &progresso);
    // An interrupted run ends here, with no result message, refusal list or reload.
    if (resultado.Interrompido)
        return;
    if (debitos)
        Dialogos().Mensagem(QStringLiteral("Aviso"), QStringLiteral("Débitos cancelados com sucesso"),
                            IDialogos::TIcone::Informacao);
    else if (resultado.Erros == 0)
        Dialogos().Mensagem(QStringLiteral("Aviso"), QStringLiteral("Processos de Execução cancelados com sucesso"),
                            IDialogos::TIcone::Informacao);
    else
        Dialogos().Mensagem(QStringLiteral("Aviso"),
                            QStringLiteral("Processos concluído com ") + QString::number(resultado.Erros)
                                + QStringLiteral(" erro(s)"),
                            IDialogos::TIcone::Aviso);
    Dialogos().MostrarRecusas(lote.Recusas(),
                              debitos ? QStringLiteral("Processos não cancelados") : QStringLiteral("Processos com erro"));
    // Reads the list again so that the rows, the title and the Processar button reflect the state
    // after the run.
    Carregar();
}

#include "moc_frmCancelaExecucaoLote.cpp"
