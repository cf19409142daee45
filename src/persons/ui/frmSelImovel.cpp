/*
 * Finds properties by registration, owner, address or without restriction, and returns the chosen
 * one as a TEndImovel. The option in cbCampo steers the window: CampoMudou adapts the controls to
 * it, Escolher obtains a code from a picker, and Pesquisar turns option, text and code into a
 * condition. Abrir is the single place where the grid is filled, for searches and for a property
 * given by the caller. The choice is the dataset's current row, which Resultado reads after the
 * dialog has ended.
 */
#include "frmSelImovel.h"

#include "AcaoJanela.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeKolt.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TfrmSelImovel::TfrmSelImovel(QWidget *pai)
    : QDialog(pai)
{
    setWindowTitle(QStringLiteral("Seleciona Imóvel"));
    resize(860, 480);
    FPegarPessoa.SetEstatico(true);
    FPegarPessoa.SetTitulo(QStringLiteral("Cadastro"));
    // A condition that holds for each row, so it narrows nothing by itself.
    FPegarPessoa.SetFiltro(QStringLiteral("0=0"));
    FPegarImovel.SetTrabalharCom(TTipo::Ambos);
    FPegarImovel.SetMostraSecoes(true);

    FImoveis = new TConjuntoDados(QStringLiteral("quImoveis"), this);
    FImoveis->DefinirConexao(AliasPadrao);
    // The hidden columns at the end have no use in the grid, but Resultado reads them by name;
    // removing one would break the result, not the list. The labels hold accents, which is why
    // they are converted with fromUtf8.
    const struct {
        const char *nome;
        QMetaType::Type tipo;
        const char *rotulo;
        bool visivel;
    } campos[] = {
        {"BAIRRO", QMetaType::QString, "Bairro", true},
        {"INSCRICAO", QMetaType::QString, "Inscrição", true},
        {"PROPRIETARIO", QMetaType::QString, "Proprietário", true},
        {"PREFIXO_LOGRA", QMetaType::QString, "Prefixo", true},
        {"NOME_LOGRA", QMetaType::QString, "Logradouro", true},
        {"NUMERO", QMetaType::QString, "No.", true},
        {"LOTE", QMetaType::QString, "Lote", true},
        {"CODIGO", QMetaType::Int, "Código", true},
        {"CEP", QMetaType::QString, "CEP", true},
        {"REFERENCIAL", QMetaType::Int, "Referencial", false},
        {"ID_PROPRIETARIO", QMetaType::Int, "", false},
        {"ID_LOGRA", QMetaType::Int, "", false},
        {"TITULO_LOGRA", QMetaType::QString, "", false},
        {"COMPLEMENTO", QMetaType::QString, "", false},
    };
    for (const auto &campo : campos)
        FImoveis->AdicionarCampo(NovoCampo(QString::fromUtf8(campo.nome), campo.tipo, QString::fromUtf8(campo.rotulo),
                                           campo.visivel));

    cbCampo = new QComboBox(this);
    // The order is binding: the index is cast straight to TBuscaImovel in CampoMudou, Escolher and
    // Pesquisar, so a moved or added item needs the same change in that enumeration.
    cbCampo->addItems({QStringLiteral("Inscrição"), QStringLiteral("Proprietário"), QStringLiteral("Endereço"),
                       QStringLiteral("Todos")});
    edTexto = new QLineEdit(this);
    btEscolher = new QToolButton(this);
    btEscolher->setText(QStringLiteral("..."));
    btPesquisar = new QPushButton(QStringLiteral("&Pesquisar"), this);
    btExpandir = new QPushButton(QStringLiteral("Expandir Tudo"), this);
    btContrair = new QPushButton(QStringLiteral("Contrair Tudo"), this);
    btSelecionar = new QPushButton(QStringLiteral("Selecionar"), this);
    btCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    Grade = new TGradeKolt(this);
    Grade->setModel(FImoveis);

    auto *busca = new QHBoxLayout;
    busca->addWidget(cbCampo);
    busca->addWidget(edTexto, 1);
    busca->addWidget(btEscolher);
    busca->addWidget(btPesquisar);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btExpandir);
    botoes->addWidget(btContrair);
    botoes->addStretch();
    botoes->addWidget(btSelecionar);
    botoes->addWidget(btCancelar);
    auto *principal = new QVBoxLayout(this);
    principal->addLayout(busca);
    principal->addWidget(Grade, 1);
    principal->addLayout(botoes);

    connect(cbCampo, &QComboBox::currentIndexChanged, this, [this] { CampoMudou(); });
    connect(btEscolher, &QToolButton::clicked, this, [this] { Escolher(); });
    connect(btPesquisar, &QPushButton::clicked, this, [this] { Pesquisar(); });
    connect(edTexto, &QLineEdit::returnPressed, this, [this] { Pesquisar(); });
    connect(btExpandir, &QPushButton::clicked, this, [this] { Grade->ExpandirTudo(); });
    connect(btContrair, &QPushButton::clicked, this, [this] { Grade->RetrairTudo(); });
    connect(btSelecionar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Adding the items selected the first one before the signal was connected, so the controls are
    // brought into line by hand here.
    CampoMudou();
}

TEndImovel TfrmSelImovel::PesqEndImovel(int imovel)
{
    TfrmSelImovel janela;
    // With an id above zero the window opens with that property listed; with 0 or less the grid
    // stays closed until the clerk searches.
    if (imovel > 0)
        janela.ListarImovel(imovel);
    janela.exec();
    return janela.Resultado();
}

void TfrmSelImovel::CampoMudou()
{
    const TBuscaImovel busca = TBuscaImovel(cbCampo->currentIndex());
    // Text and code are dropped together, otherwise an owner's code could be used as a street's
    // after the option changes.
    edTexto->clear();
    FCodigoEscolhido = 0;
    edTexto->setVisible(busca != TBuscaImovel::Todos);
    edTexto->setReadOnly(busca != TBuscaImovel::Inscricao);
    btEscolher->setVisible(busca == TBuscaImovel::Proprietario || busca == TBuscaImovel::Endereco);
}

// The owner or the street, through the window's own pickers.
void TfrmSelImovel::Escolher()
{
    ExecutarAcao(nullptr, [&] {
        if (TBuscaImovel(cbCampo->currentIndex()) == TBuscaImovel::Proprietario) {
            // Code and name change together, and only for a confirmed person with a code above
            // zero; a cancelled picker leaves the earlier choice standing.
            if (FPegarPessoa.Executar() && FPegarPessoa.Codigo() > 0) {
                FCodigoEscolhido = FPegarPessoa.Codigo();
                edTexto->setText(FPegarPessoa.Nome().trimmed());
            }
        } else if (FPegarImovel.Executar()) {
            // Reached for the address option, the other one that shows the button. The code is the
            // picker's Referencial and the box shows the street name.
            FCodigoEscolhido = FPegarImovel.Referencial();
            edTexto->setText(FPegarImovel.InfoEndereco().Logradouro);
        }
    }, QStringLiteral("Erro"));
}

void TfrmSelImovel::Pesquisar()
{
    const TBuscaImovel busca = TBuscaImovel(cbCampo->currentIndex());
    const int codigo = busca == TBuscaImovel::Inscricao ? 0 : FCodigoEscolhido;
    const TCondicaoImovel condicao = CondicaoBuscaImovel(busca, edTexto->text(), codigo);
    // A message means there is no condition to run: the clerk is told and the list on screen stays
    // as it was.
    if (!condicao.Mensagem.isEmpty()) {
        Dialogos().Mensagem(QStringLiteral("Atenção"), condicao.Mensagem, IDialogos::TIcone::Aviso);
        return;
    }
    Abrir(condicao.Condicao);
}

void TfrmSelImovel::ListarImovel(int imovel)
{
    Abrir(CondicaoImovel(imovel));
}

void TfrmSelImovel::Abrir(const TCondicaoSQL &condicao)
{
    ExecutarAcao(nullptr, [&] {
        FImoveis->Fechar();
        DefinirListaImoveis(*FImoveis, condicao);
        FImoveis->Abrir();
        // Grouping by district is applied when the grid has none, so a grouping the clerk has made
        // survives the next search.
        if (!Grade->Agrupada())
            Grade->AgruparPorColuna(QStringLiteral("BAIRRO"));
        Grade->ExpandirTudo();
        // Leaves the cursor on the first row, so "Selecionar" right after a search returns that
        // property. For an empty list there is no current row.
        FImoveis->Primeiro();
    }, QStringLiteral("Erro"));
}

TEndImovel TfrmSelImovel::Resultado() const
{
    TEndImovel resultado;
    // Settled before the row is looked at, so it is right even when no list was opened. The
    // remaining fields are also filled from the current row after a cancel, which makes this flag
    // the one to test first.
    resultado.Cancelado = result() != QDialog::Accepted;
    if (!FImoveis->Ativo() || FImoveis->Linha() < 0)
        return resultado;
    auto texto = [this](const char *campo) { return FImoveis->Valor(QString::fromUtf8(campo)).toString().trimmed(); };
    auto inteiro = [this](const char *campo) { return FImoveis->Valor(QString::fromUtf8(campo)).toInt(); };
    resultado.CodTPLogra = texto("PREFIXO_LOGRA");
    // The row holds just the prefix; the street type is looked up from it, so CodTPLogra has to be
    // filled first.
    resultado.TPLogra = TipoLogradouroDoPrefixo(AliasPadrao, resultado.CodTPLogra);
    resultado.IDLogra = inteiro("ID_LOGRA");
    resultado.TituloLogra = texto("TITULO_LOGRA");
    resultado.Logradouro = texto("NOME_LOGRA");
    resultado.Numero = texto("NUMERO");
    resultado.Complemento = texto("COMPLEMENTO");
    resultado.Bairro = texto("BAIRRO");
    // Town and state are not columns of the list: they come from the client's own municipality,
    // read once for the three fields.
    const TMunicipioROJ municipio = MunicipioClienteROJ(AliasPadrao);
    resultado.IDMunicipio = municipio.ID;
    resultado.Municipio = municipio.Nome;
    resultado.UF = municipio.UF;
    resultado.CEP = texto("CEP");
    resultado.IDProprietario = inteiro("ID_PROPRIETARIO");
    resultado.NomeProprietario = texto("PROPRIETARIO");
    // The property's id is the hidden REFERENCIAL column, not the CODIGO column the clerk sees.
    resultado.IDImovel = inteiro("REFERENCIAL");
    resultado.Inscricao = texto("INSCRICAO");
    return resultado;
}
