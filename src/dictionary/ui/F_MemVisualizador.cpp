/*
 * Builds and runs a modal, read-only window that lists the changes made to one record, with
 * grouping and printing. The constructor first loads the history into an in-memory dataset, then
 * builds the widgets around it, because the grid takes that dataset as its model. Printing reads
 * the same request the history came from, both for the title and for the audit line. Callers
 * normally go through Exibir, which creates the window, waits for it to close and destroys it.
 */
#include "F_MemVisualizador.h"

#include "AcaoJanela.h"
#include "Auditoria.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "MemoriaRegistro.h"
#include "PainelAgrupamento.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The name is read as Latin-1 because the field names here are plain ASCII, while the label is
// read as UTF-8 because labels such as "Descrição do Campo" carry accents.
TCampo memv_Campo(const char *nome, QMetaType::Type tipo, const char *rotulo, int tamanho)
{
    TCampo campo;
    campo.Nome = QString::fromLatin1(nome);
    campo.Tipo = tipo;
    campo.Rotulo = QString::fromUtf8(rotulo);
    campo.Tamanho = tamanho;
    return campo;
}

} // namespace

// MontarDados must run before MontarJanela: the grid receives FDados.get() as its model, and the
// columns are sized from the rows already loaded.
TF_MemVisualizador::TF_MemVisualizador(const TPedidoMemoria &pedido, QWidget *pai)
    : QDialog(pai), FPedido(pedido)
{
    setObjectName(QStringLiteral("F_Mem"));
    setWindowTitle(QStringLiteral("Memória do Registro Corrente"));
    MontarDados();
    MontarJanela();
}

// Defined here and not in the header because the unique_ptr needs the full TConjuntoDados type to
// delete it, and the header only declares that class.
TF_MemVisualizador::~TF_MemVisualizador() = default;

// Copies the history into a dataset of its own, one row per change, so the grid can show and group
// it without touching the source.
void TF_MemVisualizador::MontarDados()
{
    FDados = std::make_unique<TConjuntoDados>(QStringLiteral("cdsMemoria"));
    FDados->AdicionarCampo(memv_Campo("Usuario", QMetaType::QString, "Usuário", 30));
    FDados->AdicionarCampo(memv_Campo("Data", QMetaType::QDateTime, "Data", 0));
    FDados->AdicionarCampo(memv_Campo("Campo", QMetaType::QString, "Campo", 20));
    FDados->AdicionarCampo(memv_Campo("DescCampo", QMetaType::QString, "Descrição do Campo", 100));
    FDados->AdicionarCampo(memv_Campo("Acao", QMetaType::QString, "Ação", 40));
    FDados->AdicionarCampo(memv_Campo("Desc_Cont_Mod", QMetaType::QString, "Conteúdo Anterior", 255));
    FDados->AdicionarCampo(memv_Campo("Desc_Valor_Atual", QMetaType::QString, "Valor Atual", 255));
    // The structure is created once all seven fields are declared and before the first row is
    // added.
    FDados->CriarDados();
    THistoricoMemoria historico(FPedido);
    const QList<TLinhaHistorico> linhas = historico.Carregar();
    // Lives until the method returns, so it covers both the loop and the final Primeiro.
    TControlesDesabilitados parados(*FDados);
    for (const TLinhaHistorico &linha : linhas) {
        // Each row is opened by Adicionar and closed by Gravar; the names used in between must
        // match the fields declared above.
        FDados->Adicionar();
        FDados->DefinirValor(QStringLiteral("Usuario"), linha.Usuario);
        FDados->DefinirValor(QStringLiteral("Data"), linha.Data);
        FDados->DefinirValor(QStringLiteral("Campo"), linha.Campo);
        FDados->DefinirValor(QStringLiteral("DescCampo"), linha.DescCampo);
        FDados->DefinirValor(QStringLiteral("Acao"), linha.Acao);
        FDados->DefinirValor(QStringLiteral("Desc_Cont_Mod"), linha.Desc_Cont_Mod);
        FDados->DefinirValor(QStringLiteral("Desc_Valor_Atual"), linha.Desc_Valor_Atual);
        FDados->Gravar();
    }
    // Appending leaves the cursor on the last row, so the window would otherwise open at the end
    // of the list.
    FDados->Primeiro();
}

void TF_MemVisualizador::MontarJanela()
{
    auto *layout = new QVBoxLayout(this);
    grdMemoria = new TGradeKolt(this);
    grdMemoria->setObjectName(QStringLiteral("grdMemoria"));
    // The window keeps ownership of the dataset through FDados; the grid only reads it.
    grdMemoria->setModel(FDados.get());
    grdMemoria->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdMemoria->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdMemoria->DefinirPainelAgrupamento(true);
    layout->addWidget(grdMemoria);

    // Expand and collapse sit on the group panel, shown while grouped.
    if (TPainelAgrupamento *painel = grdMemoria->PainelAgrupamento()) {
        auto *linha = new QHBoxLayout(painel);
        linha->setContentsMargins(0, 2, 2, 2);
        linha->addStretch();
        btnExpandir = new QPushButton(painel);
        btnExpandir->setObjectName(QStringLiteral("btnExpandir"));
        btnExpandir->setToolTip(QStringLiteral("Expandir"));
        ImgBotao(btnExpandir, 1);
        btnRetrair = new QPushButton(painel);
        btnRetrair->setObjectName(QStringLiteral("btnRetrair"));
        btnRetrair->setToolTip(QStringLiteral("Retrair"));
        ImgBotao(btnRetrair, 40);
        for (QPushButton *botao : {btnExpandir, btnRetrair}) {
            // In a QDialog push buttons are auto-default, so without this Enter could trigger
            // expand or collapse.
            botao->setAutoDefault(false);
            linha->addWidget(botao, 0, Qt::AlignTop);
        }
        connect(btnExpandir, &QPushButton::clicked, grdMemoria, &TGradeKolt::ExpandirTudo);
        connect(btnRetrair, &QPushButton::clicked, grdMemoria, &TGradeKolt::RetrairTudo);
    }
    connect(grdMemoria, &TGradeKolt::AgrupamentoMudou, this, &TF_MemVisualizador::MudaAgrupamentoGrid);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    ImgBotao(btnImprimir, 32);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    ImgBotao(btnFechar, 24);
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    // An exception must not leave a Qt slot, so the print runs inside ExecutarAcao, with
    // "Imprimir" as its title.
    connect(btnImprimir, &QPushButton::clicked, this, [this] {
        ExecutarAcao(nullptr, [&] {
            btnImprimirClick();
        }, QStringLiteral("Imprimir"));
    });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);

    grdMemoria->resizeColumnsToContents();
    grdMemoria->horizontalHeader()->setStretchLastSection(true);
    // No grouping signal has been emitted for the opening state, so the buttons get their first
    // visibility here.
    MudaAgrupamentoGrid();
    resize(900, 450);
}

void TF_MemVisualizador::MudaAgrupamentoGrid()
{
    const bool agrupado = grdMemoria->Agrupada();
    // Both pointers stay null when the grid offers no group panel.
    if (btnExpandir)
        btnExpandir->setVisible(agrupado);
    if (btnRetrair)
        btnRetrair->setVisible(agrupado);
}

// The employee test comes first because such a text already says what it is. "Funcionário 12" goes
// on the second line unchanged, "12345" becomes "Inscrição: 12345", and an empty inscription
// leaves the title alone.
QString TF_MemVisualizador::TituloImpressao() const
{
    const QString titulo = QStringLiteral("Dados de Alteração Cadastrado");
    if (FPedido.InscOrig.contains(QStringLiteral("Funcionário")))
        return titulo + u'\n' + FPedido.InscOrig;
    if (!FPedido.InscOrig.isEmpty())
        return titulo + QStringLiteral("\nInscrição: ") + FPedido.InscOrig;
    return titulo;
}

// Only two screens are audited. With NomeTela "Divida", Referencial "77" and InscOrig "123" the
// result is "Imprimiu Memória da Dívida 77 |Inscr. Origem: 123 (Cadastro de Dívida Ativa)".
QString TF_MemVisualizador::TextoAuditoriaImpressao() const
{
    if (FPedido.NomeTela == QStringLiteral("Execucao"))
        return QStringLiteral("Imprimiu Memória do Registro Corrente de Processo nº ") + FPedido.Referencial +
               QStringLiteral(" |Inscr. Origem: ") + FPedido.InscOrig + QStringLiteral(" (Processo de Execução)");
    if (FPedido.NomeTela == QStringLiteral("Divida"))
        return QStringLiteral("Imprimiu Memória da Dívida ") + FPedido.Referencial +
               QStringLiteral(" |Inscr. Origem: ") + FPedido.InscOrig + QStringLiteral(" (Cadastro de Dívida Ativa)");
    return QString();
}

void TF_MemVisualizador::btnImprimirClick()
{
    // Printing comes before the audit, so a print that throws leaves no audit entry.
    PrintCxGrid(*grdMemoria, TituloImpressao(), QString(), true, 0, 0);
    const QString auditoria = TextoAuditoriaImpressao();
    if (!auditoria.isEmpty())
        AuditarAcessoNoPrograma(FPedido.ChaveAcess, auditoria);
}

void TF_MemVisualizador::Exibir(const TPedidoMemoria &pedido)
{
    // The window can live on the stack because exec returns only after it closes.
    TF_MemVisualizador janela(pedido, QApplication::activeWindow());
    janela.exec();
}
