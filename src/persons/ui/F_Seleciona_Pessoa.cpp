/*
 * Runs the person search dialog: it builds the search condition, keeps the rows found and shows
 * them in a grid. Localizar queries the database into FLinhas, and MostrarLinhas copies the
 * matching part of FLinhas, sorted, into the FPessoas data set behind the grid. Typing can
 * therefore narrow or widen the view without a new query. Preparar must run before a search, since
 * FPedido carries the filter and the modes that the other methods consult. SelecionaClick gathers
 * the lists for a multiple choice, and Escolha reads the result from the current row of FPessoas.
 */
#include "F_Seleciona_Pessoa.h"

#include "AcaoJanela.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "SelecaoPessoa.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

TF_Seleciona_Pessoa::TF_Seleciona_Pessoa(QWidget *pai)
    : QDialog(pai)
{
    resize(700, 450);
    // Read once, here: a window kept between calls goes on using the list of kinds it was built
    // with.
    FPersonal = TiposDePessoa(AliasPadrao);

    cbCampo = new QComboBox(this);
    // The order of these items must follow TCampoSelecaoPessoa, because the combo index is cast
    // straight to that enum in CampoMudou and Localizar.
    cbCampo->addItems({QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Documento"),
                       QStringLiteral("Pesquisar Todos")});
    // Chosen before the signals are connected below, so CampoMudou does not run during
    // construction.
    cbCampo->setCurrentIndex(int(TCampoSelecaoPessoa::Nome));
    edValor = new QLineEdit(this);
    btLocalizar = new QPushButton(QStringLiteral("&Localizar"), this);
    btSeleciona = new QPushButton(QStringLiteral("&Seleciona"), this);
    btCancelar = new QPushButton(QStringLiteral("C&ancelar"), this);

    FPessoas = new TConjuntoDados(QStringLiteral("quPessoas"), this);
    const QStringList personal = FPersonal;
    TCampo tipo = NovoCampo(QStringLiteral("Tipo"), QMetaType::QString, QStringLiteral("Pessoa"));
    // The row keeps the raw kind code and only the displayed text is worked out here. The lambda
    // holds its own copy of the list, so it does not depend on the window's member.
    tipo.TextoExibicao = [personal](const QVariant &valor) { return TextoTipoPessoa(personal, valor.toString()); };
    TCampo tipoDoc = NovoCampo(QStringLiteral("TipoDoc"), QMetaType::QString, QStringLiteral("Tipo Doc."));
    tipoDoc.TextoExibicao = [](const QVariant &valor) { return TextoTipoDocumento(valor.toString()); };
    FPessoas->AdicionarCampo(NovoCampo(QStringLiteral("Codigo"), QMetaType::Int, QStringLiteral("Código")));
    FPessoas->AdicionarCampo(NovoCampo(QStringLiteral("Nome"), QMetaType::QString, QStringLiteral("Nome"), true, 60));
    FPessoas->AdicionarCampo(tipo);
    FPessoas->AdicionarCampo(tipoDoc);
    FPessoas->AdicionarCampo(NovoCampo(QStringLiteral("Documento"), QMetaType::QString, QStringLiteral("Documento")));
    FPessoas->CriarDados();

    Grade = new TGradeKolt(this);
    Grade->setModel(FPessoas);
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);

    auto *busca = new QHBoxLayout;
    busca->addWidget(cbCampo);
    busca->addWidget(edValor, 1);
    busca->addWidget(btLocalizar);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btSeleciona);
    botoes->addWidget(btCancelar);
    auto *principal = new QVBoxLayout(this);
    principal->addLayout(busca);
    principal->addWidget(Grade, 1);
    principal->addLayout(botoes);

    connect(cbCampo, &QComboBox::currentIndexChanged, this, [this] { CampoMudou(); });
    // textEdited reports the user's typing but not clear() or setText(), so emptying the box in
    // CampoMudou starts neither a filter nor a search.
    connect(edValor, &QLineEdit::textEdited, this, [this] { ValorMudou(); });
    connect(edValor, &QLineEdit::returnPressed, this, [this] { Localizar(); });
    connect(btLocalizar, &QPushButton::clicked, this, [this] { Localizar(); });
    connect(btSeleciona, &QPushButton::clicked, this, [this] { SelecionaClick(); });
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(Grade, &QAbstractItemView::doubleClicked, this, [this] { SelecionaClick(); });
}

TF_Seleciona_Pessoa::~TF_Seleciona_Pessoa() = default;

void TF_Seleciona_Pessoa::Preparar(const TPedidoSelecaoPessoa &pedido)
{
    FPedido = pedido;
    setWindowTitle(pedido.Titulo);
    // In incremental mode typing drives the list through ValorMudou, so the search button is
    // hidden.
    btLocalizar->setVisible(!pedido.Incremental);
    Grade->setSelectionMode(pedido.Multiplo ? QAbstractItemView::ExtendedSelection
                                            : QAbstractItemView::SingleSelection);
    // -1 stands for no person. The code is looked up among the rows left from an earlier search;
    // no query is made, so a window that has not searched yet finds nothing.
    if (pedido.Codigo != -1)
        Posicionar(pedido.Codigo);
    edValor->setFocus();
}

bool TF_Seleciona_Pessoa::Exibir(const TPedidoSelecaoPessoa &pedido, TEscolhaPessoa &escolha)
{
    Preparar(pedido);
    const bool confirmou = exec() == QDialog::Accepted;
    // Filled after a cancel too, so the caller has to check the returned value before using
    // escolha.
    escolha = Escolha();
    return confirmou;
}

TEscolhaPessoa TF_Seleciona_Pessoa::Escolha() const
{
    TEscolhaPessoa escolha;
    // Without a current row the code and name keep the defaults of TEscolhaPessoa.
    if (FPessoas->Linha() >= 0) {
        escolha.Codigo = FPessoas->Valor(QStringLiteral("Codigo")).toInt();
        escolha.Nome = FPessoas->Valor(QStringLiteral("Nome")).toString();
    }
    escolha.VariasPessoas = FVariasPessoas;
    return escolha;
}

void TF_Seleciona_Pessoa::CampoMudou()
{
    edValor->clear();
    edValor->setVisible(TCampoSelecaoPessoa(cbCampo->currentIndex()) != TCampoSelecaoPessoa::Todos);
}

void TF_Seleciona_Pessoa::ValorMudou()
{
    if (!FPedido.Incremental)
        return;
    // With FiltraResultados the rows already read are narrowed in memory, and the text is
    // upper-cased because MostrarLinhas expects it so. Otherwise the typed text goes into a new
    // database search.
    if (FPedido.FiltraResultados)
        MostrarLinhas(edValor->text().toUpper());
    else
        Localizar();
}

void TF_Seleciona_Pessoa::Localizar()
{
    const TBuscaPessoa busca = CondicaoSelecaoPessoa(AliasPadrao, TCampoSelecaoPessoa(cbCampo->currentIndex()),
                                                     edValor->text(), FPedido.Filtro);
    // A message means the typed value gives no usable condition. Returning here leaves the
    // previous rows on screen.
    if (!busca.Mensagem.isEmpty()) {
        Dialogos().Mensagem(QStringLiteral("Atenção!!!"), busca.Mensagem, IDialogos::TIcone::Aviso);
        return;
    }
    // The old rows go before the query runs, so they cannot be taken for the result of the new
    // search.
    FLinhas.clear();
    MostrarLinhas(QString());
    const bool lidas = ExecutarAcao(
        this,
        [&] {
            TConjuntoDados consulta;
            consulta.DefinirConexao(AliasPadrao);
            DefinirConsultaPessoas(consulta, busca.Condicao);
            consulta.Abrir();
            for (consulta.Primeiro(); !consulta.Fim(); consulta.Proximo()) {
                TLinhaPessoa linha;
                linha.Codigo = consulta.Valor(QStringLiteral("CODIGO")).toInt();
                linha.Nome = consulta.Valor(QStringLiteral("NOME")).toString();
                bool numero = false;
                // The kind is normalised to a plain number so that its text can be looked up: " 2
                // " and "02" become "2", while an empty or non-numeric value becomes "0".
                const int tipo = consulta.Valor(QStringLiteral("TIPO")).toString().trimmed().toInt(&numero);
                linha.Tipo = numero ? QString::number(tipo) : QStringLiteral("0");
                const TDocumentoPessoa documento =
                    DocumentoPrincipal(consulta.Valor(QStringLiteral("NUM_CNPJ")).toString(),
                                       consulta.Valor(QStringLiteral("NUM_CPF")).toString(),
                                       consulta.Valor(QStringLiteral("NUM_RG")).toString());
                linha.TipoDoc = documento.Tipo;
                linha.Documento = documento.Numero;
                // The highest code met by the searches of this window, starting from -1. It is not
                // reset between them: after codes 5 and 9, a search that finds only 3 leaves it at
                // 9.
                FUltimoRef = std::max(FUltimoRef, linha.Codigo);
                FLinhas.append(linha);
            }
        },
        QStringLiteral("Erro"));
    // A failure can come halfway through the reading; the rows appended until then are dropped so
    // that a partial list is not shown.
    if (!lidas)
        FLinhas.clear();
    MostrarLinhas(FPedido.Incremental && FPedido.FiltraResultados ? edValor->text().toUpper() : QString());
    if (FPessoas->Quantidade() > 0)
        Grade->setFocus();
}

// The rows found, ordered by name, that hold the text in the name, the
// document or the code (all of them for an empty text).
void TF_Seleciona_Pessoa::MostrarLinhas(const QString &filtro)
{
    // Works on a copy, leaving FLinhas whole, so deleting a letter of the filter brings rows back.
    // The filter must arrive in upper case, as only the row's side is converted here. For example
    // "12" keeps code 3120 as well as a document containing 12.
    QList<TLinhaPessoa> linhas;
    for (const TLinhaPessoa &linha : FLinhas) {
        if (filtro.isEmpty() || linha.Nome.toUpper().contains(filtro) || linha.Documento.toUpper().contains(filtro)
            || QString::number(linha.Codigo).contains(filtro))
            linhas.append(linha);
    }
    // Stable, so persons with the same name stay in the order the query gave them.
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const TLinhaPessoa &a, const TLinhaPessoa &b) { return a.Nome < b.Nome; });
    // The controls stay detached while the rows are rebuilt one by one, and the first row is made
    // current at the end so that Escolha has a person to return.
    FPessoas->DesabilitarControles();
    FPessoas->Esvaziar();
    for (const TLinhaPessoa &linha : linhas) {
        FPessoas->Adicionar();
        FPessoas->DefinirValor(QStringLiteral("Codigo"), linha.Codigo);
        FPessoas->DefinirValor(QStringLiteral("Nome"), linha.Nome);
        FPessoas->DefinirValor(QStringLiteral("Tipo"), linha.Tipo);
        FPessoas->DefinirValor(QStringLiteral("TipoDoc"), linha.TipoDoc);
        FPessoas->DefinirValor(QStringLiteral("Documento"), linha.Documento);
        FPessoas->Gravar();
    }
    FPessoas->HabilitarControles();
    FPessoas->Primeiro();
}

void TF_Seleciona_Pessoa::Posicionar(int codigo)
{
    // The data set's row number is handed over as a source row, which the grid maps to its own
    // order. A code that is not found leaves the grid where it was.
    if (FPessoas->Localizar(QStringLiteral("Codigo"), codigo))
        Grade->IrParaLinhaOrigem(FPessoas->Linha());
}

void TF_Seleciona_Pessoa::SelecionaClick()
{
    // Starts empty each time, so a single choice in a kept window does not hand back the lists of
    // an earlier multiple one.
    FVariasPessoas = TVariosRegistros();
    if (FPedido.Multiplo) {
        QStringList codigos;
        QStringList nomes;
        for (int linha : Grade->LinhasSelecionadasOrigem()) {
            // Moving through the selection also moves the current row, so the single code and name
            // that Escolha returns afterwards are those of the last row visited. Choosing codes 12
            // and 30 gives the text "12, 30" in Codigos.
            FPessoas->IrPara(linha);
            const QVariant codigo = FPessoas->Valor(QStringLiteral("Codigo"));
            const QVariant nome = FPessoas->Valor(QStringLiteral("Nome"));
            if (!codigo.isNull())
                codigos.append(codigo.toString());
            if (!nome.isNull())
                nomes.append(nome.toString().trimmed());
        }
        FVariasPessoas.Codigos = codigos.join(QStringLiteral(", "));
        FVariasPessoas.Descricao = nomes.join(QStringLiteral(", "));
    }
    accept();
}
