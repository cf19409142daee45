// The editing side of the taxpayer register: the detail and address pages,
// "&Novo", "&Editar", "&Salvar", "&Cancelar" and the "Opções" menu.

#include "frmCadPessoaContribuinte.h"

#include "AcaoJanela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ContribuintePEspecial.h"
#include "ContribuintePFisica.h"
#include "ContribuintePJuridica.h"
#include "Dialogos.h"
#include "EnderecosContribuinte.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "FuncoesTexto.h"
#include "Frame_Ocorrencias.h"
#include "GravacaoContribuinte.h"
#include "GradeKolt.h"
#include "ProcessoOcorrencia.h"
#include "RojPessoa.h"
#include "fraDetalhesContribuinte.h"
#include "fraEnderecosContribuinte.h"
#include "frmConsultaPessoaRFB.h"
#include "frmMemoriaPessoa.h"
#include "frmTpPessoaContribuinte.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSqlRecord>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "CampoData.h"
#include <memory>

namespace {

// The subject of a change of a person (system code of the occurrence).
constexpr int cadpesed_AssuntoAlteracao = 261;

// A registered IEscolhaTipoContribuinte takes the place of the dialog, which is opened when the
// factory has none. The two take their arguments in different orders: acao comes second in
// Executar but fourth in selTpContribuinte, so a new argument must be placed in each call
// separately. Callers read a TPEntidade of -1 in the result as no choice made.
TSelTPContribuinte cadpesed_Escolher(int tpAtual, int acao, int idPessoaMigracao, int tipoDoc, const QString &docNovo)
{
    if (TFabrica<IEscolhaTipoContribuinte>::Registrada())
        return TFabrica<IEscolhaTipoContribuinte>::Criar()->Executar(tpAtual, acao, idPessoaMigracao, tipoDoc, docNovo);
    return TfrmTpPessoaContribuinte::selTpContribuinte(tpAtual, false, idPessoaMigracao, acao, tipoDoc, docNovo);
}

// The taxpayer object of a kind: a new person (idPessoa -1) or the person
// named, for the document given.
std::unique_ptr<TContribuinte> cadpesed_Instancia(int tpEntidade, const QString &documento, int idPessoa)
{
    // The kind is 1 for a legal person, 2 for a natural person and 3 for a special one. Another
    // number, such as the 0 read from an empty field, throws instead of giving a null object, so
    // AbrirEdicao can use the result unchecked.
    switch (tpEntidade) {
    case 1:
        return std::make_unique<TContribuintePJuridica>(documento, idPessoa);
    case 2:
        return std::make_unique<TContribuintePFisica>(documento, idPessoa);
    case 3:
        return std::make_unique<TContribuintePEspecial>(documento, idPessoa);
    default:
        throw EKoltErro(QStringLiteral("Tipo de pessoa inválido: %1").arg(tpEntidade));
    }
}

// Keeps the digits in their order and drops the mask: "12.345-6" becomes "123456". A text without
// digits gives an empty string.
QString cadpesed_Digitos(const QString &texto)
{
    QString digitos;
    for (const QChar c : texto) {
        if (c.isDigit())
            digitos += c;
    }
    return digitos;
}

// Pages of the register, by position.
constexpr int cadpesed_PgInformacoes = 0;
// These positions must follow the order of the addTab calls in CriarPaginasEdicao, which count on
// one page already being in place at position 0. A page inserted between them shifts the later
// numbers, and the rights and page changes would then act on the wrong tab.
constexpr int cadpesed_PgDetalhes = 1;
constexpr int cadpesed_PgEnderecos = 2;
constexpr int cadpesed_PgOcorrencias = 3;
constexpr int cadpesed_PgVinculos = 4;

// The detail and address pages are taller than a laptop's screen: each
// scrolls inside its page, so that the window and its buttons stay in view.
QScrollArea *cadpesed_Rolagem(QWidget *pagina, QWidget *pai)
{
    auto *rolagem = new QScrollArea(pai);
    rolagem->setObjectName(pagina->objectName() + QStringLiteral("Rolagem"));
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    // The scroll area becomes the owner of the page, which is why CriarPaginasEdicao can create
    // the two frames without a parent.
    rolagem->setWidget(pagina);
    return rolagem;
}

} // namespace

// Builds the pages in the order of the position constants, then applies the rights, then connects
// the signals. DefinirDireitos uses the labels of fraDetalhes and the links tab, so it can't run
// before those exist.
void TfrmCadPessoaContribuinte::CriarPaginasEdicao()
{
    fraDetalhes = new TfraDetalhesContribuinte;
    pgcPrincipal->addTab(cadpesed_Rolagem(fraDetalhes, pgcPrincipal), QStringLiteral("De&talhes"));
    // The two address rights are handed over at construction, and DefinirDireitos does not pass
    // them on again. FDireitos must therefore hold them before this method runs.
    fraEnderecos = new TfraEnderecosContribuinte(FDireitos.BloquearEndereco, FDireitos.PesqEndLograSuportada);
    pgcPrincipal->addTab(cadpesed_Rolagem(fraEnderecos, pgcPrincipal), QStringLiteral("Ende&reços"));
    tsOcorrencias = new QWidget(pgcPrincipal);
    tsOcorrencias->setObjectName(QStringLiteral("tsOcorrencias"));
    // A layout created with a widget as its parent installs itself there. pcContribuinteChange
    // later fetches it through layout() to place the occurrences frame.
    new QVBoxLayout(tsOcorrencias);
    pgcPrincipal->addTab(tsOcorrencias, QStringLiteral("&Ocorrências"));
    tsVinculos = new QWidget(pgcPrincipal);
    tsVinculos->setObjectName(QStringLiteral("tsVinculos"));
    pgcPrincipal->addTab(tsVinculos, QStringLiteral("&Vínculos do Contribuinte"));
    CriarPaginaVinculos();
    // Applies the rights already held to the widgets just created, and refreshes the buttons along
    // with them.
    DefinirDireitos(FDireitos);

    // Connected after the tabs are added and the rights applied, so that tab changes during
    // construction do not reach pcContribuinteChange.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this,
            [this](int pagina) { ExecutarAcao(this, [this, pagina] { pcContribuinteChange(pagina); }); });
    connect(fraDetalhes->btnNovoCodigo, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnNovoCodigoClick(); }); });
    connect(fraDetalhes->btnNomeRFB, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { NomeDaReceita(); }); });
    // On a record one of the two menu entries is shown: with ATIVO at 1 it is actInativar, with 0
    // it is actReativar. An empty list shows both, and setAtivoInativo then tells the user that no
    // record is selected.
    connect(&FPesquisa->Lista(), &TConjuntoDados::RegistroMudou, this, [this] {
        const bool ativo = !listaVazia() && FPesquisa->Lista().Valor(QStringLiteral("ATIVO")).toInt() != 0;
        actInativar->setVisible(listaVazia() || ativo);
        actReativar->setVisible(listaVazia() || !ativo);
    });
}

void TfrmCadPessoaContribuinte::DefinirDireitos(const TDireitosContribuinte &direitos)
{
    // May be called again later with other rights: everything below is set from the new value, and
    // Botoes passes the manage right on to the cycle.
    FDireitos = direitos;
    actAlterarTipo->setEnabled(FDireitos.Gerencia);
    // Without the finance module nobody is a creditor: no label to show.
    fraDetalhes->lblCredorTitulo->setVisible(FDireitos.TemSup);
    fraDetalhes->lblCredor->setVisible(FDireitos.TemSup);
    pgcPrincipal->setTabVisible(cadpesed_PgVinculos, FDireitos.VerVinculos);
    pgcPrincipal->setTabEnabled(cadpesed_PgVinculos, FDireitos.VerVinculos);
    Botoes();
}

// A list that was never opened counts as empty, and the count is asked of an open list alone.
// Methods here call this before they read a field of the current row.
bool TfrmCadPessoaContribuinte::listaVazia() const
{
    const TConjuntoDados &lista = FPesquisa->Lista();
    return !lista.Ativo() || lista.Quantidade() == 0;
}

// Gives -1 without a row. With a row the stored number comes back as it is, and a null field reads
// as 0, so callers must test for the range 1 to 3 and not just for -1.
int TfrmCadPessoaContribuinte::tpEntidadeAtual() const
{
    return listaVazia() ? -1 : FPesquisa->Lista().Valor(QStringLiteral("ID_TP_ENTIDADE")).toInt();
}

// Answers "Não" whenever the question can't be put: no finance module, a search without creditor
// data, or no row. The callers compare with the exact text "Sim", hence the trimming of the field.
QString TfrmCadPessoaContribuinte::CredorAtual() const
{
    if (!FDireitos.TemSup || !FPesquisa->TemCredor() || listaVazia())
        return QStringLiteral("Não");
    return FPesquisa->Lista().Valor(QStringLiteral("CREDOR")).toString().trimmed();
}

// While browsing: the search bar, "&Novo" with the manage right, "&Editar"
// with it or the right to rename, "I&mprimir" with the manage right, each
// on a row. While editing: "&Salvar" and "&Cancelar", and the detail and
// address pages.
void TfrmCadPessoaContribuinte::DefinirAcoes()
{
    TCicloCadastro &ciclo = Ciclo();
    // The right to rename is enough to open the edit, but btnEditarClick then calls
    // LimitarEdicaoAoNome for a user without the manage right. Loosening the condition here
    // without that step would open the other fields too.
    ciclo.DefinirAcao(TAcaoCadastro::Editar, [this](const TSituacaoCadastro &s) {
        return s.Navegando() && (s.Gerencia || FDireitos.TrocaNome) && !s.ListaVazia;
    });
    ciclo.DefinirAcao(TAcaoCadastro::Imprimir,
                      [](const TSituacaoCadastro &s) { return s.Navegando() && s.Gerencia && !s.ListaVazia; });
    const QString consulta = QStringLiteral("Consulta");
    ciclo.DefinirAcao(consulta, [](const TSituacaoCadastro &s) { return s.Navegando(); });
    // A document the search did not find is offered for registration to
    // every clerk (ExecutarPesquisa); the button asks the manage right.
    const QString botaoNovo = QStringLiteral("BotaoNovo");
    ciclo.DefinirAcao(TAcaoCadastro::Novo, [](const TSituacaoCadastro &s) { return s.Navegando(); });
    ciclo.DefinirAcao(botaoNovo, [](const TSituacaoCadastro &s) { return s.Navegando() && s.Gerencia; });
    LigarBotao(btnFiltrar, consulta, TVisivel::Navegando);
    LigarBotao(chkVinculo, consulta, TVisivel::Navegando);
    // The button takes its enabled state from botaoNovo, while its click starts the cycle's own
    // Novo through CicloNovo. Binding it to TAcaoCadastro::Novo would enable it without the manage
    // right.
    LigarBotao(btnNovo, botaoNovo, TVisivel::Navegando);
    connect(btnNovo, &QPushButton::clicked, this, [this] { CicloNovo(); });
    LigarBotao(btnEditar, TAcaoCadastro::Editar, TVisivel::Navegando);
    LigarBotao(btnImprimir, TAcaoCadastro::Imprimir, TVisivel::Navegando);
    LigarBotao(btnSalvar, TAcaoCadastro::Salvar, TVisivel::EmEdicao);
    // "&Cancelar" ends the address step of a save before it drops the record.
    const QString cancelarEdicao = QStringLiteral("CancelarEdicao");
    ciclo.DefinirAcao(cancelarEdicao, [](const TSituacaoCadastro &s) { return s.EmEdicao(); });
    LigarBotao(btnCancelar, cancelarEdicao, TVisivel::EmEdicao);
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        // Moves the focus explicitly, so that a field still being typed in loses it, and finishes
        // its editing, before the cancel runs.
        btnCancelar->setFocus();
        btnCancelarEdicaoClick();
    });
    LigarBotao(btnOpcoes, consulta, TVisivel::Navegando);
    // Shown in the picker only (EstadoMudou).
    LigarBotao(btnSelecionar, consulta);
    LigarBotao(btnFechar, TAcaoCadastro::Fechar, TVisivel::Navegando);
}

// The cycle decides on the copies of these two facts given to it here, not on the form's own
// state. Call this after a change of the rights or of the list, or the buttons keep reflecting the
// old situation.
void TfrmCadPessoaContribuinte::Botoes()
{
    Ciclo().DefinirGerencia(FDireitos.Gerencia);
    Ciclo().DefinirListaVazia(listaVazia());
    AtualizarBotoes();
}

// The word is what PodeMudarPagina judges a page change by. "Inserir" and "Editar" are also the
// words AbrirEdicao is called with, so the spelling has to stay the same in both places.
QString TfrmCadPessoaContribuinte::Acao() const
{
    if (Ciclo().Navegando())
        return QStringLiteral("Consultar");
    return Ciclo().Inserindo() ? QStringLiteral("Inserir") : QStringLiteral("Editar");
}

// Sets the pages to match the cycle: the frames accept input during an edit and are disabled while
// browsing, whatever the state of the single controls inside them.
void TfrmCadPessoaContribuinte::EstadoMudou()
{
    const bool consulta = Ciclo().Navegando();
    btnSelecionar->setVisible(Seletor && consulta);
    fraDetalhes->setEnabled(!consulta);
    fraEnderecos->setEnabled(!consulta);
    fraEnderecos->DefinirEdicao(!consulta);

    // The flag makes pcContribuinteChange return at once, so the page change below neither asks
    // for permission nor reloads data.
    FMudandoPagina = true;
    // Browsing returns to the first page. Starting an edit leaves that page for the details, but a
    // user already on another page, such as the addresses, stays there.
    if (consulta)
        pgcPrincipal->setCurrentIndex(cadpesed_PgInformacoes);
    else if (pgcPrincipal->currentIndex() == cadpesed_PgInformacoes)
        pgcPrincipal->setCurrentIndex(cadpesed_PgDetalhes);
    // The handler was held off, so the page to go back to has to be recorded by hand. Otherwise a
    // refused change would return to a page from before this state.
    FPaginaAnterior = pgcPrincipal->currentIndex();
    FMudandoPagina = false;
}

void TfrmCadPessoaContribuinte::pcContribuinteChange(int pagina)
{
    if (FMudandoPagina)
        return;
    // The tab widget has already switched when this runs, so a refusal means switching back. The
    // flag around that step keeps the return from being judged as a page change of its own.
    if (pagina != FPaginaAnterior
        && !PodeMudarPagina(Acao(), listaVazia(), static_cast<TPaginaContribuinte>(pagina))) {
        FMudandoPagina = true;
        pgcPrincipal->setCurrentIndex(FPaginaAnterior);
        FMudandoPagina = false;
        return;
    }
    FPaginaAnterior = pagina;
    // Leaving the address page ends the address step begun by btnSalvarClick, so "&Cancelar" drops
    // the record again from then on.
    if (pagina != cadpesed_PgEnderecos)
        FEtapaEndereco = false;
    // During an edit the pages hold what the user typed; loading them again here would overwrite
    // it with the stored data.
    if (!Ciclo().Navegando())
        return;
    if (pagina == cadpesed_PgDetalhes || pagina == cadpesed_PgEnderecos) {
        CarregarPaginas();
    } else if (pagina == cadpesed_PgOcorrencias) {
        // The frame is created on the first visit and kept. Later visits just point it at the
        // person of the current row.
        if (FOcorrencias == nullptr) {
            FOcorrencias = new TFrame_Ocorrencias(tsOcorrencias);
            tsOcorrencias->layout()->addWidget(FOcorrencias);
        }
        FOcorrencias->FrameOn(QStringLiteral("WUXE"), FPesquisa->Lista().Valor(QStringLiteral("ID_PESSOA")).toInt(),
                              FDireitos.Gerencia);
    } else if (pagina == cadpesed_PgVinculos) {
        PrepararVinculo();
    }
}

// Returns the first row as a map from column name to value, or an empty map when the person has no
// row. The names are turned to upper case so that lookups such as "ID_TP_ENTIDADE" match whatever
// case the driver reports.
QVariantMap TfrmCadPessoaContribuinte::LerDetalhe(int idPessoa) const
{
    QVariantMap linha;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(SQLDetalheContribuinte);
    consulta.Vincular(QStringLiteral("ID_PESSOA"), idPessoa);
    consulta.Executar();
    if (!consulta.Proximo())
        return linha;
    const QSqlRecord registro = consulta.Registro();
    for (int i = 0; i < registro.count(); ++i)
        linha.insert(registro.fieldName(i).toUpper(), consulta.Valor(i));
    return linha;
}

// Loads the person on the current row of the search list, not the one in FContribuinte, so the
// list must stand on the right person. With an empty list the pages keep what they show.
void TfrmCadPessoaContribuinte::CarregarPaginas()
{
    if (listaVazia())
        return;
    const int id = FPesquisa->Lista().Valor(QStringLiteral("ID_PESSOA")).toInt();
    const QVariantMap detalhe = LerDetalhe(id);
    fraDetalhes->setDetalhes(detalhe, TRojPessoa::isCredor(id), TRojPessoa::isPrestador(id));
    fraDetalhes->changeFieldsTpPessoa(detalhe.value(QStringLiteral("ID_TP_ENTIDADE")).toInt());
    fraEnderecos->Preencher(detalhe, ExisteEnderecoPessoa(id, 1, 1));
}

// ---- New, edit, change of kind

// The cycle is in its new state when these run; a path that does not open
// the pages (the kind dialog cancelled, a creditor refused) ends the
// action and the cycle stays browsing.
void TfrmCadPessoaContribuinte::IniciarInsercao()
{
    // FContribuinte is the sign that the pages were opened. TerminarEdicao releases it after each
    // edit, so finding it still null here means the user gave up or was refused.
    btnNovoClick();
    if (!FContribuinte)
        throw EAbortado(QStringLiteral("Inclusão não iniciada"));
}

void TfrmCadPessoaContribuinte::IniciarEdicao()
{
    // An entry left by EditarPor replaces the usual btnEditarClick. Both must end in AbrirEdicao,
    // or the test below aborts the edit.
    if (FEntradaEdicao)
        FEntradaEdicao();
    else
        btnEditarClick();
    if (!FContribuinte)
        throw EAbortado(QStringLiteral("Edição não iniciada"));
}

void TfrmCadPessoaContribuinte::EditarPor(std::function<void()> entrada)
{
    // The entry is held in a member because it has to reach IniciarEdicao through the cycle. It is
    // cleared once CicloEditar returns, so that the next plain edit goes through btnEditarClick
    // again.
    FEntradaEdicao = std::move(entrada);
    CicloEditar();
    FEntradaEdicao = nullptr;
}

void TfrmCadPessoaContribuinte::NovoContribuinte()
{
    const TSelTPContribuinte tipo = cadpesed_Escolher(tpEntidadeAtual(), 1, -1, TipoDoc, vDocNovo);
    // Returning here leaves FContribuinte unset, so nothing on the pages has been cleared or
    // filled yet.
    if (tipo.TPEntidade == -1)
        return;
    AbrirEdicao(QStringLiteral("Inserir"), tipo.TPEntidade, tipo.Documento, -1);
    // Although -1 was passed as the person, the object may come back with an id when the document
    // belongs to a person already stored. That person's data fills the pages, which must happen
    // after AbrirEdicao has cleared them.
    if (FContribuinte->getIDPessoa() >= 1) {
        fraDetalhes->setDetalhesPessoaToContribuinte(*FContribuinte);
        fraEnderecos->PreencherDaPessoa(FContribuinte->Pessoa());
    }
    // The company data goes in after the stored person's, so where both have a value the one from
    // the dialog stays. Without a company name, or for kinds 2 and 3, the pages are left as they
    // are.
    if (tipo.TPEntidade != 1 || tipo.NomeEmpresa.isEmpty())
        return;
    // The company as the federal revenue has it.
    fraDetalhes->edtNomeRazao->setText(tipo.NomeEmpresa);
    fraDetalhes->edtFantasia->setText(tipo.NomeFantasia);
    fraDetalhes->edtFone1->setText(tipo.Telefone);
    fraDetalhes->edtEmail->setText(tipo.Email.toLower());
    MostrarDataNoCampo(fraDetalhes->edtDtCriacaoCNPJ, QDate::fromString(tipo.DataInscricao, QStringLiteral("dd/MM/yyyy")));
    TfraEnderecosContribuinte::TGrupo &principal = fraEnderecos->Principal;
    principal.edtLogradouro->setText(tipo.Endereco);
    principal.edtNumero->setText(tipo.Numero);
    principal.edtCEP->setText(tipo.CEP);
    principal.edtBairro->setText(tipo.Bairro);
    // The address needs the municipality's id and not just its name. Id, name and state are set
    // together, and only when the lookup finds an id above 0; otherwise the three keep their
    // previous content and the user picks the municipality.
    const int municipio = IdMunicipioPorNome(tipo.Municipio, tipo.UF);
    if (municipio > 0) {
        principal.idMun = municipio;
        principal.edtMunicipio->setText(tipo.Municipio);
        principal.edtUF->setText(tipo.UF);
    }
}

void TfrmCadPessoaContribuinte::AbrirEdicao(const QString &acao, int tpEntidade, const QString &documento,
                                            int idPessoa)
{
    const bool insercao = acao == QLatin1String("Inserir");
    // Created before the pages are touched, so an invalid kind throws while they still show the
    // old record.
    FContribuinte = cadpesed_Instancia(tpEntidade, documento, idPessoa);
    FTpEntidade = tpEntidade;
    if (insercao) {
        fraDetalhes->Limpar();
        fraEnderecos->Limpar();
        fraDetalhes->edtCodContribuinte->setText(QString::number(FContribuinte->CodContribuinte()));
    } else {
        // This reads the current row of the list, so for an edit idPessoa must be the id of that
        // row. Both callers take it from there.
        CarregarPaginas();
    }
    // Taken once the page is filled and before the user can type. btnSalvarClick compares against
    // it to detect a rename, and puts it back when the links are not confirmed.
    FNomeAnterior = fraDetalhes->edtNomeRazao->text();
    // All three are emptied before one is filled, since after a change of kind the loaded page may
    // still show the document of the old kind.
    fraDetalhes->edtCPF->clear();
    fraDetalhes->edtCNPJ->clear();
    fraDetalhes->edtCodEspecial->clear();
    if (tpEntidade == 1)
        fraDetalhes->edtCNPJ->setText(documento);
    else if (tpEntidade == 2)
        fraDetalhes->edtCPF->setText(documento);
    else
        fraDetalhes->edtCodEspecial->setText(documento);
    // CarregarPaginas arranged the fields for the stored kind, so they are arranged again for the
    // kind asked for. A person stored as 3 and being changed to 1 gets the fields of a legal
    // person here.
    MostrarTipo(tpEntidade);
    fraEnderecos->PrepararEdicao(insercao);
}

void TfrmCadPessoaContribuinte::MostrarTipo(int tpEntidade)
{
    fraDetalhes->changeFieldsTpPessoa(tpEntidade);
    // Read from the cycle, which must already be in its new state. The name lookup is offered just
    // for a stored legal person: kind 1 while editing.
    const bool insercao = Ciclo().Inserindo();
    fraDetalhes->btnNomeRFB->setVisible(tpEntidade == 1 && !insercao);
    // Renaming a stored person is a right of its own.
    fraDetalhes->edtNomeRazao->setEnabled(insercao || FDireitos.TrocaNome);
}

// Not a silent test: for a creditor it also shows the refusal, with acao completing the sentence,
// as in "Não é possível Editar, pessoa sendo utilizada...". Use CredorAtual where no message is
// wanted.
bool TfrmCadPessoaContribuinte::isCredor(const QString &acao)
{
    if (CredorAtual() != QLatin1String("Sim"))
        return false;
    Dialogos().Mensagem(QStringLiteral("Atenção"),
                        QStringLiteral("Não é possível ") + acao
                            + QStringLiteral(", pessoa sendo utilizada no Módulo Financeiro!"),
                        IDialogos::TIcone::Aviso);
    return true;
}

bool TfrmCadPessoaContribuinte::PodeEditar(int tpEntidade)
{
    // Both flags describe one person, so they are reset before a new one is judged.
    FNomeBloqueado = false;
    TemXMLGerado = false;
    if (tpEntidade < 1 || tpEntidade > 3)
        return false;
    if (FDireitos.TemSup && CredorAtual() == QLatin1String("Sim")) {
        TemXMLGerado = CredorGeradoTCE(FPesquisa->Lista().Valor(QStringLiteral("ID_PESSOA")).toInt());
        // A creditor already in a generated file is not refused: the method still returns true,
        // and FNomeBloqueado makes btnEditarClick lock the name while the other fields stay open.
        if (TemXMLGerado) {
            Dialogos().Mensagem(QStringLiteral("Atenção"),
                                QStringLiteral("O Nome do Contribuinte deve ser alterado no Financeiro, pois o mesmo "
                                               "pode estar em um arquivo XML de envio ao TCE."),
                                IDialogos::TIcone::Aviso);
            FNomeBloqueado = true;
        }
    }
    return true;
}

void TfrmCadPessoaContribuinte::btnEditarClick()
{
    if (listaVazia())
        return;
    const int tipo = tpEntidadeAtual();
    if (tipo < 1 || tipo > 3) {
        // A person carried over without document becomes a person of a
        // kind through the change of kind.
        if (!isCredor(QStringLiteral("Editar")))
            AlterarTipoPessoaClick();
        return;
    }
    if (!PodeEditar(tipo))
        return;
    const TConjuntoDados &lista = FPesquisa->Lista();
    // The code of a special person is kept as text, since it may hold more than digits, while the
    // other documents are reduced to their digits.
    const QString documento = tipo == 3 ? lista.Valor(QStringLiteral("CD_ESPECIAL")).toString().trimmed()
                                        : cadpesed_Digitos(lista.Valor(QStringLiteral("DOCUMENTO")).toString());
    const bool nomeBloqueado = FNomeBloqueado;
    AbrirEdicao(QStringLiteral("Editar"), tipo, documento, lista.Valor(QStringLiteral("ID_PESSOA")).toInt());
    FNomeBloqueado = nomeBloqueado;
    // The restrictions come after AbrirEdicao, because MostrarTipo sets the name field by the
    // rename right. The lock on the name comes last of all, since LimitarEdicaoAoNome enables that
    // field again.
    if (!FDireitos.Gerencia)
        LimitarEdicaoAoNome();
    if (FNomeBloqueado)
        fraDetalhes->edtNomeRazao->setEnabled(false);
}

// Disables the controls one by one and leaves the frames enabled, so that the name and the
// delivery address search can stay usable. TerminarEdicao undoes this; without it the next edit
// would start with the fields still closed.
void TfrmCadPessoaContribuinte::LimitarEdicaoAoNome()
{
    for (QWidget *controle : fraDetalhes->ControlesPessoa())
        controle->setEnabled(false);
    const auto folhas = [](QGroupBox *grupo) {
        QList<QWidget *> controles;
        for (QWidget *controle : grupo->findChildren<QWidget *>()) {
            // Group boxes are left out because Qt disables everything inside a disabled parent,
            // which would take the search controls with it. Labels are left out since they take no
            // input.
            if (qobject_cast<QLabel *>(controle) == nullptr && qobject_cast<QGroupBox *>(controle) == nullptr)
                controles << controle;
        }
        return controles;
    };
    for (QWidget *controle : folhas(fraEnderecos->Principal.Grupo))
        controle->setEnabled(false);
    TfraEnderecosContribuinte::TGrupo &entrega = fraEnderecos->Entrega;
    for (QWidget *controle : folhas(entrega.Grupo)) {
        // The search button and its radio buttons in the delivery group stay enabled; the other
        // controls of the group are closed.
        const bool busca = controle == entrega.btnBuscar
                           || std::find(std::begin(entrega.rbPesquisa), std::end(entrega.rbPesquisa), controle)
                                  != std::end(entrega.rbPesquisa);
        controle->setEnabled(busca);
    }
    fraDetalhes->edtNomeRazao->setEnabled(true);
    fraDetalhes->edtNomeRazao->setFocus();
}

void TfrmCadPessoaContribuinte::AlterarTipoPessoaClick()
{
    if (!FDireitos.Gerencia || listaVazia())
        return;
    const int tipo = tpEntidadeAtual();
    const int id = FPesquisa->Lista().Valor(QStringLiteral("ID_PESSOA")).toInt();
    // A person whose kind is outside 1 to 3 needs the migration right on top of the manage right
    // checked above.
    if ((tipo < 1 || tipo > 3) && !FDireitos.GerenciaMigracao) {
        Dialogos().Mensagem(QStringLiteral("Atenção!"),
                            QStringLiteral("Usuário sem permissão para alterar este tipo de pessoa: ")
                                + QStringLiteral("Migração"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    // btnEditarClick sends kinds outside 1 to 3 to this method, and this method sends kinds 1 and
    // 2 back. The two ranges must not overlap, or the methods would call each other without end.
    if (tipo == 1 || tipo == 2) {
        // A natural or legal person keeps its kind: this is a plain edit.
        btnEditarClick();
        return;
    }
    if (isCredor(QStringLiteral("Alterar Tipo de Pessoa")))
        return;
    // A negative kind is passed on as 0, so a stored -1 and a stored 0 look the same to the
    // chooser. The 2 stands for a change of kind, where NovoContribuinte passes 1.
    const TSelTPContribuinte novo = cadpesed_Escolher(tipo < 0 ? 0 : tipo, 2, id, -1, QString());
    if (novo.TPEntidade == -1)
        return;
    // Opened as an edit with the same id: the person keeps its identity and takes the new kind and
    // document. The change is stored with the usual save, not here.
    AbrirEdicao(QStringLiteral("Editar"), novo.TPEntidade, novo.Documento, id);
}

void TfrmCadPessoaContribuinte::NomeDaReceita()
{
    const QString cnpj = fraDetalhes->Documento(1);
    if (cnpj.isEmpty())
        return;
    TSelTPContribuinte dados;
    TfrmConsultaPessoaRFB::ConsultarCNPJ(cnpj, dados, this);
    // An empty name means the query brought nothing back, and the typed name is kept. Of the data
    // returned, the name alone is used.
    if (!dados.NomeEmpresa.isEmpty())
        fraDetalhes->edtNomeRazao->setText(dados.NomeEmpresa);
}

// ---- Save and cancel

bool TfrmCadPessoaContribuinte::GravarComVinculos(int idPessoa, const QString &nomeAntigo, const QString &nomeNovo)
{
    std::unique_ptr<TConjuntoDados> vinculos(VinculosPessoaSemDocumento(idPessoa, nullptr));
    // Without links there is nothing to confirm, and the save goes on without a question.
    // Otherwise the links are shown first and the user's answer is the result.
    if (!vinculos || vinculos->Quantidade() == 0)
        return true;
    Dialogos().FormAlertaGrid(*vinculos, QStringLiteral("ATENÇÃO"), AvisoVinculosPessoaSemDocumento(nomeNovo),
                              QStringLiteral("CHAVE"), {}, QStringLiteral("Vinculos com ") + nomeAntigo, 120);
    return Dialogos().Pergunta(QStringLiteral("ATENÇÃO"), QStringLiteral("Conforme sua verificação com ") + nomeNovo
                                                             + QStringLiteral("\r")
                                                             + QStringLiteral("confirma a alteração cadastral ?"));
}

// A check that keeps the person in edit ends the save (EAbortado) after
// its message; the list is read again once the cycle is browsing
// (RegistroGravado).
void TfrmCadPessoaContribuinte::btnSalvarClick()
{
    if (!FContribuinte)
        throw EAbortado(QStringLiteral("Nenhum contribuinte em edição"));
    const bool insercao = Ciclo().Inserindo();
    TRojPessoa &pessoa = FContribuinte->Pessoa();
    const int idPessoa = FContribuinte->getIDPessoa();
    // The page is copied into the object before the checks, because validate() looks at the object
    // and not at the fields. A save that stops halfway does this again on the next attempt.
    fraDetalhes->setValuesContribuinte(*FContribuinte, FTpEntidade, FContribuinte->isNewContribuinte());

    // A person without document renamed may be a namesake: the clerk
    // checks its links first.
    const QString nomeNovo = DelEspacoExcedente(fraDetalhes->edtNomeRazao->text());
    // Both names go through DelEspacoExcedente, so they are compared in the same form. A refusal
    // puts the old name back in the field and keeps the rest of what was typed.
    if (!insercao && pessoa.isPessoaMigracao() && nomeNovo != DelEspacoExcedente(FNomeAnterior)
        && !GravarComVinculos(idPessoa, FNomeAnterior, nomeNovo)) {
        fraDetalhes->edtNomeRazao->setText(FNomeAnterior);
        throw EAbortado(QStringLiteral("Vínculos não confirmados"));
    }

    // Addresses: an empty page for a person without address rows asks
    // first, once the person itself is right (an empty name is told
    // before any question about the address); otherwise the page is what
    // the person's addresses become.
    const bool semLinhas = idPessoa < 1 || !ExisteEnderecoPessoa(idPessoa);
    if (fraEnderecos->checkEnderecos() == 1 && semLinhas) {
        fraEnderecos->setValuesEndereco(pessoa, false);
        ValidarContribuinte();
        // A user with just the right to rename is not asked, since the address fields are closed
        // to that user; the save goes on without an address.
        if ((insercao || FDireitos.Gerencia)
            && Dialogos().Pergunta(QStringLiteral("Atenção!"),
                                   QStringLiteral("Deseja Cadastrar o endereço deste Contribuinte?"))) {
            // The address step: the record stays in edit with everything
            // typed; "&Cancelar" on the address page ends the step, not
            // the record.
            pgcPrincipal->setCurrentIndex(cadpesed_PgEnderecos);
            // Stays set until the user leaves the address page or cancels the step. Saving again
            // with the page still empty comes back to the same question.
            FEtapaEndereco = true;
            throw EAbortado(QStringLiteral("Endereço a cadastrar"));
        }
    } else {
        fraEnderecos->setValuesEndereco(pessoa, true);
        ValidarContribuinte();
    }

    TGravacaoContribuinte gravacao;
    gravacao.Contribuinte = FContribuinte.get();
    // Inserting and editing share this path; the flag tells GravarContribuinte which of the two it
    // is.
    gravacao.Edicao = !insercao;
    gravacao.TemSup = FDireitos.TemSup;
    gravacao.CepsLogradouro = fraEnderecos->CepsParaLogradouro();
    gravacao.CodigoDigitado = fraDetalhes->edtCodContribuinte->text();
    if (!insercao) {
        // The process is asked before anything is written: the occurrence
        // and the change are stored together or not at all.
        gravacao.Processo = PegarProcesso(true, cadpesed_AssuntoAlteracao, QString(), nullptr);
        if (!gravacao.Processo.Confirmado) {
            Dialogos().Mensagem(QStringLiteral("Atenção!"), QStringLiteral("Preenchimento obrigatório do processo!"),
                                IDialogos::TIcone::Aviso);
            throw EAbortado(QStringLiteral("Processo não informado"));
        }
    }
    QString falha;
    try {
        // A failure can arrive in two ways, as an exception or as a returned text. Both are shown
        // and turned into EAbortado, so a normal return from this method means the record was
        // stored.
        falha = GravarContribuinte(gravacao);
    } catch (const EKoltErro &erro) {
        // Told here under the save's own caption, like the refusal below;
        // the cycle then stays in edit quietly.
        Dialogos().Mensagem(QStringLiteral("Erro!!!"), erro.Mensagem(), IDialogos::TIcone::Erro);
        throw EAbortado(erro.Mensagem());
    }
    if (!falha.isEmpty()) {
        Dialogos().Mensagem(QStringLiteral("Erro!"), falha, IDialogos::TIcone::Erro);
        throw EAbortado(falha);
    }
    // Read from the object again, as idPessoa dates from before the write and may be below 1 for a
    // new person. The id is kept in a member because TerminarEdicao releases the object before the
    // list is reloaded.
    FIdGravado = FContribuinte->getIDPessoa();
    FGravadoNovo = insercao;
}

void TfrmCadPessoaContribuinte::ValidarContribuinte()
{
    // The page values must already be in FContribuinte. An empty text from validate() means valid;
    // otherwise the text lists the fields, is shown to the user and ends the save.
    const QString invalido = FContribuinte->validate();
    if (invalido.isEmpty())
        return;
    Dialogos().Mensagem(QStringLiteral("Atenção!!!"),
                        QStringLiteral("O preenchimento do(s) campo(s) listado(s) está errado ou nulo: \r\r")
                            + invalido,
                        IDialogos::TIcone::Aviso);
    throw EAbortado(invalido);
}

void TfrmCadPessoaContribuinte::btnCancelarEdicaoClick()
{
    if (!FEtapaEndereco) {
        CicloCancelar();
        return;
    }
    // The clerk gives up the address, not the person: back to the record
    // with everything typed.
    FEtapaEndereco = false;
    // The cycle is still in edit, so pcContribuinteChange returns before loading anything and the
    // typed data survives the page change.
    pgcPrincipal->setCurrentIndex(cadpesed_PgDetalhes);
}

void TfrmCadPessoaContribuinte::GravarRegistro(TOperacao)
{
    // The operation passed in is not needed, since btnSalvarClick asks the cycle whether it is
    // inserting. Failure is reported through EAbortado.
    btnSalvarClick();
}

void TfrmCadPessoaContribuinte::RegistroGravado()
{
    // The edit is closed first, so the reload finds the form browsing. The id and the kind of save
    // come from the members set at the end of btnSalvarClick.
    TerminarEdicao();
    RecarregarLista(FIdGravado, FGravadoNovo);
}

void TfrmCadPessoaContribuinte::EdicaoCancelada()
{
    btnCancelarClick();
}

void TfrmCadPessoaContribuinte::TerminarEdicao()
{
    FContribuinte.reset();
    FEtapaEndereco = false;
    FNomeBloqueado = false;
    // Reopens what LimitarEdicaoAoNome closed. This does not let the user type while browsing:
    // EstadoMudou disables the frames, and a control inside a disabled frame stays closed until
    // the frame is enabled.
    for (QWidget *controle : fraDetalhes->ControlesPessoa())
        controle->setEnabled(true);
    for (QGroupBox *grupo : {fraEnderecos->Principal.Grupo, fraEnderecos->Entrega.Grupo}) {
        for (QWidget *controle : grupo->findChildren<QWidget *>())
            controle->setEnabled(true);
    }
    Botoes();
}

void TfrmCadPessoaContribuinte::RecarregarLista(int idPessoa, bool insercao)
{
    if (Seletor && insercao) {
        // A person registered in the picker is the one chosen. The search
        // goes straight to the list: through the search button an id of
        // one or two digits would be refused as too short.
        edtPesquisa->setText(QString::number(idPessoa));
        Pesquisar(QString(), QString(), QString::number(idPessoa));
        // Set once more so that the field shows the id whatever the search did to it.
        edtPesquisa->setText(QString::number(idPessoa));
        // The picker is closed with this person only when the search really brought the row.
        // Otherwise the user stays in the list to choose.
        if (!listaVazia() && FPesquisa->Lista().Localizar(QStringLiteral("ID_PESSOA"), idPessoa))
            btnSelecionarClick();
        return;
    }
    // Repeats the user's own search and returns to the saved person. That person may no longer
    // match, for example after a rename, so the result of Localizar is not relied on.
    btnPesquisarClick();
    if (!listaVazia())
        FPesquisa->Lista().Localizar(QStringLiteral("ID_PESSOA"), idPessoa);
}

void TfrmCadPessoaContribuinte::btnCancelarClick()
{
    // Ends the edit first, then reads the stored data over what was typed, taken from the row the
    // list still stands on.
    TerminarEdicao();
    CarregarPaginas();
}

// ---- The options menu

void TfrmCadPessoaContribuinte::setAtivoInativo(int ativo)
{
    // 0 inactivates and any other value reactivates. The verb also builds the messages below.
    const QString acao = ativo == 0 ? QStringLiteral("Inativar") : QStringLiteral("Reativar");
    if (!FDireitos.Gerencia) {
        Dialogos().Mensagem(QStringLiteral("Atenção!"),
                            QStringLiteral("Usuário sem acesso de ") + acao + QStringLiteral(" Contribuinte!"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    if (listaVazia()) {
        Dialogos().Mensagem(QStringLiteral("Atenção!"),
                            QStringLiteral("Não é possível ") + acao
                                + QStringLiteral(" um registro, pois não há registro selecionado!"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    const int id = FPesquisa->Lista().Valor(QStringLiteral("ID_PESSOA")).toInt();
    // A separate object loaded by id, so this does not touch FContribuinte or an edit.
    TContribuinte contribuinte(id);
    contribuinte.SetAtivo(ativo);
    QString falha = contribuinte.validate();
    // Saved only when validation finds nothing. The two steps share one text, so a single message
    // serves both kinds of failure.
    if (falha.isEmpty())
        falha = contribuinte.Save();
    if (!falha.isEmpty()) {
        Dialogos().Mensagem(QStringLiteral("Atenção!"),
                            QStringLiteral("Não foi possível ") + acao
                                + QStringLiteral(" o Contribuinte, pois ocorreram as seguintes inconsistências: ")
                                + QStringLiteral("\r\r") + falha,
                            IDialogos::TIcone::Aviso);
        return;
    }
    TConjuntoDados &lista = FPesquisa->Lista();
    // Closing and opening runs the query again so that the new status shows. It loses the
    // position, hence the search for the id, and the row count may differ, hence Botoes.
    lista.Fechar();
    lista.Abrir();
    lista.Localizar(QStringLiteral("ID_PESSOA"), id);
    Botoes();
    // The participle is made from the verb: "Inativar" loses its last letter and gains "do",
    // giving "Inativado". A new verb here must fit the same pattern.
    Dialogos().Mensagem(QStringLiteral("Informação!"),
                        QStringLiteral("Contribuinte ") + acao.chopped(1) + QStringLiteral("do com sucesso!"),
                        IDialogos::TIcone::Informacao);
}

void TfrmCadPessoaContribuinte::btnNovoCodigoClick()
{
    // A code makes sense only for a record in edit, so nothing is drawn without one.
    if (!FContribuinte)
        return;
    const int codigo = ProximoNumero(AliasPadrao, QStringLiteral("NAQ_CONTRIBUINTE"),
                                     QStringLiteral("CD_CONTRIBUINTE"), false, QString());
    // Object and field are both updated: the save reads the code from the field as CodigoDigitado
    // and also passes the object itself, and the two must agree.
    FContribuinte->SetCodContribuinte(codigo);
    fraDetalhes->edtCodContribuinte->setText(QString::number(codigo));
}

void TfrmCadPessoaContribuinte::ConsultarMemoriaClick()
{
    if (listaVazia()) {
        Dialogos().Mensagem(QStringLiteral("Atenção!"),
                            QStringLiteral("A pesquisa apresentou nenhum resultado, favor mudar a Chave de busca e "
                                           "tentar novamente."),
                            IDialogos::TIcone::Aviso);
        return;
    }
    const TConjuntoDados &lista = FPesquisa->Lista();
    const int id = lista.Valor(QStringLiteral("ID_PESSOA")).toInt();
    // A row can be present without a usable id, which gets its own message, distinct from the one
    // for an empty result.
    if (id < 1) {
        Dialogos().Mensagem(QStringLiteral("Atenção!"),
                            QStringLiteral("Nenhum Contribuinte foi selecionado, favor selecionar um Contribuinte."),
                            IDialogos::TIcone::Aviso);
        return;
    }
    TfrmMemoriaPessoa::showMemoria(id, QStringLiteral("Contribuinte: ") + QString::number(id) + QStringLiteral(" - ")
                                           + lista.Valor(QStringLiteral("NOME_RAZAO")).toString().trimmed());
}
