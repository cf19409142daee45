#pragma once

#include "ArquivosPeticao.h"
#include "ConjuntoDados.h"
#include "ExecucaoLote.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TTJSPPetInter;
class TTJWebService;

// An intermediate petition filed into an execution process already running
// at the São Paulo court: its kind, its petition file and accompanying
// files, its parties and request kind, the layout parameters typed for its
// files; stored as a draft, as a loose petition filed outside the program
// or as a subpoena's answer, and sent to the court's service.
//
// The model opens no window and asks nothing: the petition editor runs the
// rich-text editor, the PDF viewer, the name and prefix prompts and the
// formula picker, and hands their results to the model. Refusals come back
// as TRetornoEnvio (or TRetornoArquivo for the file operations); errors of
// the database, of the renderers and of the court's transport are thrown.

// The module parameters of the electronic filing, read once when the
// petition model is made or a send of filing kits starts.
struct TParametrosPeticionamento
{
    bool AtualizarDividas = false;     // ATDIVPET "S": debts brought to date before generation (default "N")
    // With AtualizarDividas only, as the execution processes declare them
    // (TParametrosProcessos):
    int FormulaAtualizacao = 0;        // FORMEXEC: the update formula, 0 none
    bool AtualizarSuspensas = false;   // ATDIVSUS "S": the suspended debts too
    bool AjuizarEmAcordo = false;      // PEAJUACO "S": initial filings may carry debts in agreement (default "N")

    // The subpoena desk and the petition lists.
    bool SincronizarPeloAnterior = true;   // SINCITPO "S": a new subpoena follows the previous one's attorney and
                                           // none is attributed automatically (default "S")
    int ModoVisibilidadeIntimacoes = 0;    // MDCFVIIT: 0 everyone, 1 own and unassigned, 2 own only (default "0")
    bool GravarDescricaoExtra = false;     // INTDESEX "S": the extra description chosen in the list is stored (default "N")
    int TempoPergunta = 5;                 // TEMPPERG: seconds before a deletion may be confirmed, as the
                                           // execution processes declare it (TParametrosProcessos)

    // The situational panel.
    bool IntimacoesNoPainel = true;        // DEINTPAS "N": the subpoena rows shown in the panel (default "N")

    static TParametrosPeticionamento Ler();
};

enum class TTipoPeticionamento { tppIntermediario = 0, tppPeticoesDiversas = 1 };

enum class TStatusEnvio {
    eeSucesso = 0,
    eeArquivoObrigatorio = 1,
    eeClasseTipoObrigatorio = 2,
    eeDocumentoSemTipo = 3,
    eeParteNaoPreenchida = 4,
    eeConexaoWebService = 5,
    eeEnvioWebService = 6,
    eeGeracaoPeticao = 7,
    eeGeracaoDocumento = 8,
    eeMsgErro = 9,
};

struct TRetornoEnvio
{
    TStatusEnvio StatusEnvio = TStatusEnvio::eeSucesso;
    QString Descricao;
};

// An execution of a lot: the line's object, its text the process number.
class TDadosExecucao
{
public:
    TDadosExecucao(int AIDExecucao, int AIDProcurador, int AIDIntimacao)
        : IDExecucao(AIDExecucao)
        , IDProcurador(AIDProcurador)
        , IDIntimacao(AIDIntimacao)
    {
    }
    int IDExecucao;
    int IDProcurador;
    int IDIntimacao;   // the subpoena answered, 0 when none
};

// ST_ENVIO of a stored petition, RASCUNHO its origin.
namespace StatusPeticao {
inline constexpr int Aberto = 0;
inline constexpr int Enviado = 1;
inline constexpr int Finalizado = 3;
inline constexpr int EmEnvio = 4;
} // namespace StatusPeticao
namespace OrigemPeticao {
inline constexpr int EnvioDireto = 0;
inline constexpr int Rascunho = 1;
inline constexpr int RascunhoIntimacao = 2;
inline constexpr int Avulsa = 3;
} // namespace OrigemPeticao

// What the model uses from outside that a test replaces: the court client,
// the attorney check, the pause between logons, the rendering of layouts,
// the debt certificates and the conversion of rich texts. The defaults are
// the program's own.
struct TServicosPeticionamento
{
    // GetWebService: false when the clerk cancelled the proxy's credentials.
    std::function<bool(std::unique_ptr<TTJWebService> &cliente)> CriarCliente;
    // ValidarProcurador for the intermediate petition; throws ERecusa.
    std::function<int(int idProcuradorExecucao)> ValidarProcurador;
    // IDProcuradorLogado: the attorney the layouts' data name.
    std::function<int()> ProcuradorLogado;
    std::function<QString()> CertificadoInstituicao;
    std::function<QString()> CertificadoProcurador;
    std::function<void(int milissegundos)> Esperar;
    // The layout over the data as a PDF; paginas receives its page count.
    std::function<QByteArray(int layout, TConjuntoDados &dados, QStringList &parametros, int &paginas)> Renderizar;
    // The certificate issued for the inscription and module; its id, 0 or
    // less when none was issued.
    std::function<int(const QString &inscricao, const QString &modulo)> ImprimirCertidao;
    // The rich text merged with the model data and converted to PDF; false
    // when it exceeds the limits (the text then stays as it was).
    std::function<bool(QByteArray &texto, const TConjuntoDados *dados)> ConverterTexto;

    static TServicosPeticionamento Padrao();
};

class TPeticionamentoIntermediario
{
public:
    // The texts the model answers with.
    static inline const QString MsgSituacaoInvalida = QStringLiteral("Peticionamento com situação inválida para envio");
    static inline const QString MsgErroEnvio = QStringLiteral("Erro ao enviar petição ao serviço do tribunal!");
    static inline const QString MsgFormatoPacote =
        QStringLiteral("Petição gravada em um formato que o sistema não lê; refaça-a.");
    static inline const QString MsgSemFormula =
        QStringLiteral("Nenhuma fórmula foi selecionada, as dívidas não serão atualizadas!");
    static inline const QString TituloSemFormula = QStringLiteral("Atualizar dívidas");
    static inline const QString FiltroFormula =
        QStringLiteral("TIPO = 2 AND (DT_VALIDADE IS NULL OR DT_VALIDADE >= CAST('TODAY' AS TIMESTAMP))");
    // The name a debtor party takes in a profile until a send names it.
    static inline const QString MarcaDevedor = QStringLiteral("<<DEVEDOR>>");
    // Logon attempts before the last, and the pause after each failure.
    static constexpr int TentativasLogon = 5;
    static constexpr int PausaLogonMs = 3000;

    explicit TPeticionamentoIntermediario(bool APerfil,
                                          TServicosPeticionamento servicos = TServicosPeticionamento::Padrao());
    ~TPeticionamentoIntermediario();
    TPeticionamentoIntermediario(const TPeticionamentoIntermediario &) = delete;
    TPeticionamentoIntermediario &operator=(const TPeticionamentoIntermediario &) = delete;

    // ---- State
    int IDPeticionamento() const { return FIDPeticionamento; }
    void setIDPeticionamento(int id) { FIDPeticionamento = id; }
    int IDPerfil() const { return FIDPerfil; }
    // Ids above 0 are kept and the profile loaded; others are ignored. A
    // profile whose lists are stored in a form the program does not read is
    // refused (EKoltErro, MsgFormatoPacote) and the model stays as it was.
    void setIDPerfil(int id);
    int IDExecucao() const { return FIDExecucao; }
    // In lot mode also starts a new petition (the next save makes a row).
    void setIDExecucao(int id);
    const QString &NumeroProcesso() const { return FNumeroProcesso; }
    void setNumeroProcesso(const QString &numero) { FNumeroProcesso = numero; }
    int IDProcurador() const { return FIDProcurador; }
    void setIDProcurador(int id) { FIDProcurador = id; }
    bool RascunhoIntimacao() const { return FRascunhoIntimacao; }
    void setRascunhoIntimacao(bool valor) { FRascunhoIntimacao = valor; }
    // Ids of the petition events this petition answers, comma-separated.
    const QString &Eventos() const { return FEventos; }
    void setEventos(const QString &eventos) { FEventos = eventos; }
    TTipoPeticionamento TipoPeticionamento() const { return FTipoPeticionamento; }
    void setTipoPeticionamento(TTipoPeticionamento tipo) { FTipoPeticionamento = tipo; }
    int TipoClassePeticao() const { return FTipoClassePeticao; }
    // Reloads the party types of the class, their names empty.
    void setTipoClassePeticao(int id);
    int PedidoPeticionamento() const { return FPedidoPeticionamento; }
    void setPedidoPeticionamento(int pedido) { FPedidoPeticionamento = pedido; }
    bool IsPerfil() const { return FPerfil; }
    bool Lote() const { return FLote; }
    const TParametrosPeticionamento &Parametros() const { return FParametros; }
    TArquivoPeticao &ArquivoPeticao() { return FArquivoPeticao; }

    // The names offered for the parties: the institution first, then the
    // execution's parties (or MarcaDevedor for a profile or without an
    // execution).
    QStringList ListaPartes();

    // ---- The lists (in memory)
    // The accompanying files: ID, TIPO_ARQUIVO, ORIGEM, NOME_ARQUIVO,
    // ARQUIVO, TIPO, TAMANHO, ID_LAYOUT, ID_CDA, ID_CERTIDAO.
    TConjuntoDados &cdsArquivos() { return *FArquivos; }
    TConjuntoDados &cdsCloneArquivos() { return *FCloneArquivos; }
    // The layout parameters remembered per file: NOME_ARQUIVO, PARAM, VALOR.
    TConjuntoDados &cdsParams() { return *FParams; }
    // The description of the files stored or sent: ID, TIPO_ARQUIVO,
    // NOME_ARQUIVO, ORIGEM, ID_LAYOUT, ID_CDA, ID_CERTIDAO.
    TConjuntoDados &cdsDadosArquivo() { return *FDadosArquivo; }
    // The party types of the class: ID_CLASSE, ID_PARTE, DS_PARTE and the
    // name chosen, DS_NOMEPARTE.
    TConjuntoDados &qryTiposParte() { return *FTiposParte; }
    // The model data of the rich texts, opened for the execution.
    TConjuntoDados &DadosModelo();

    // ---- Files
    void AdicionarArquivoPeticao(int ATipoArquivo, int AIDLayout, const QByteArray &AArquivo, const QString &ANomeArquivo);
    void AdicionarArquivoAcessorio(int ATipoArquivo, const QString &AOrigem, const QString &ANomeArquivo,
                                   const QByteArray &AArquivo, int AID, int AIDLayout, int AIDCDA, int AIDCertidao,
                                   int ATipoDocumento);
    // A PDF from disk (read with LerArquivoDocumento) or from memory.
    TRetornoArquivo AdicionarArquivoAvulso(const QString &ACaminho, bool APeticao);
    TRetornoArquivo AdicionarArquivoAvulso(const QByteArray &AArquivo, const QString &ANomeArquivo, bool APeticao,
                                           int ATipoDocumento);
    // The rich text the editor returned: the petition file, or a model file
    // named ANome + ".rtf" (an empty name: ceCancelado, nothing added). Added
    // also when it exceeds the limits (ceTamanhoInvalido).
    TRetornoArquivo AdicionarEditorTexto(const QByteArray &ATexto, bool APeticao, const QString &ANome = QString());
    // The current accessory file's rich text as the editor returned it: its
    // content and size are replaced when the text converted passes the
    // limits; ceTamanhoInvalido leaves the row as it was, and without rows
    // the answer is ceCancelado.
    TRetornoArquivo AlterarArquivoAcessorio(const QByteArray &ATexto);
    // A petition layout rendered over the execution (the name already
    // given; an empty one is ceCancelado).
    TRetornoArquivo AdicionarLayoutPeticao(const QString &ANomeArquivo, int AIDLayout, int AID, int ATipoDocumento,
                                           bool APeticao);
    // The prefix already asked; "<" and ">" are dropped, an empty one is
    // ceCancelado.
    TRetornoArquivo AdicionarLayoutCDA(int AIDLayout, const QString &APrefixo);
    TRetornoArquivo AdicionarLayoutCertidao();
    TRetornoArquivo AdicionarLayoutPenhora(const QString &ANomeArquivo, int AIDLayout, int AID, int ATipoDocumento);
    bool RemoverArquivoAcessorio(int AIDArquivo);
    bool RemoverParamsArquivos(const QString &ANomeArquivo);
    // Lines "name=value" remembered for the file, and their update.
    void getListaParams(QStringList &lista, const QString &ANomeArquivo) const;
    void setListaParams(const QStringList &lista, const QString &ANomeArquivo);

    // The formula the editor's picker chose for this model's life; 0 when
    // none was chosen, which switches the debt update off. Ask it only
    // while PrecisaFormula().
    bool PrecisaFormula() const { return FParametros.AtualizarDividas && FParametros.FormulaAtualizacao == 0; }
    void DefinirFormula(int formula);
    // The warnings the model gathered for the clerk (the debt update
    // switched off); emptied when read.
    QStringList Avisos();

    TRetornoArquivo GerarArquivosIndividuais(int AIDIntimacao);
    TRetornoArquivo GerarArquivosDefinitivos();

    // ---- The petition
    TRetornoEnvio Validar();
    TRetornoEnvio SalvarRascunho(bool AAvulsa, const QDateTime &ADataPeticao, const QString &AProtocolo,
                                 int AIDIntimacao);
    TRetornoEnvio EnviarPeticionamento();
    void EditarPeticionamento(int AIDPeticionamento);
    bool StatusPeticionamento(int AIDPeticionamento, int AIDIntimacao, int AStatus);
    bool ExcluirPeticionamento(int AIDPeticionamento, int AIDIntimacao);
    // The execution's legal situation, with one change-memory row when it
    // changes; inside the caller's unit when one is open.
    void StatusJuridicioExecucao(int AStatus);
    void setTramitacao(int AIdLayoutPeticao, int AIDPeticionamento, int AIdExecucao);

    // ---- The profile
    // Stores the petition as the intermediate profile named ADescricao
    // (KOLT_PETICIONA_PERFIS kind 1 and its KOLT_PETICIONA_PERFIS_INT row,
    // in one unit): a new profile id from KOLT_PETICIONA_PERFIS_G01 when
    // the model has none. A petition Validar refuses is not stored.
    TRetornoEnvio SalvarPerfil(const QString &ADescricao);

private:
    struct TMensagem;

    void CriarListas();
    void RestaurarArquivos();
    bool AtualizarDividasGeracao();
    TRetornoArquivo GerarCDA(int AID, const QString &APrefixo);
    TRetornoArquivo GerarCertidao();
    TRetornoArquivo ConverterTexto(QByteArray &texto);
    TRetornoArquivo RenderizarLayout(int layout, TConjuntoDados &dados, const QString &nomeParametros,
                                     QByteArray &pdf);
    std::unique_ptr<TTJSPPetInter> MontarMensagem(bool envio);
    QString PrimeiraParte();
    bool Logon(TTJWebService &cliente);
    void GravarRespostaEnvio(TTJWebService &cliente, int id, int idLog);
    void GravarLinha(const QVariantMap &valores);
    QList<int> ListaEventos() const;
    QByteArray PacoteDados() const;
    QByteArray PacoteParams() const;

    TServicosPeticionamento FServicos;
    TParametrosPeticionamento FParametros;
    int FIDPeticionamento = 0;
    int FIDPerfil = 0;
    int FIDExecucao = 0;
    QString FNumeroProcesso;
    int FIDProcurador = 0;
    bool FRascunhoIntimacao = false;
    TTipoPeticionamento FTipoPeticionamento = TTipoPeticionamento::tppIntermediario;
    TArquivoPeticao FArquivoPeticao;
    int FTipoClassePeticao = 0;
    bool FPerfil = false;
    bool FLote = false;
    QString FEventos;
    int FPedidoPeticionamento = 0;
    bool FGerado = false;   // a generation ran since the list was last put back
    QStringList FAvisos;

    std::unique_ptr<TConjuntoDados> FArquivos;
    std::unique_ptr<TConjuntoDados> FCloneArquivos;
    std::unique_ptr<TConjuntoDados> FParams;
    std::unique_ptr<TConjuntoDados> FDadosArquivo;
    std::unique_ptr<TConjuntoDados> FTiposParte;
    std::unique_ptr<TConjuntoDados> FDadosModelo;
};

// The per-execution run of a lot (the editor's "save" or "send" for every
// execution of a list): each execution by its own units, committed before
// the next, a stop read between executions. A TRetornoEnvio refusal is the
// execution's refusal (TExecucaoLote::Recusas, the process number and the
// text); an error the model raises ends the run. The template (the model's
// files) serves every execution.
struct TLotePeticionamento
{
    QString NumeroProcesso;
    TDadosExecucao Dados;
};
// What the petition editor adds to a run: a loose petition's date and
// protocol (saved as filed outside the program), the petition loaded for
// editing kept by the first execution (its id and origin), and each stored
// petition told with the position of its execution and the model's text.
struct TOpcoesLotePeticionamento
{
    bool Avulsa = false;
    QDateTime DataPeticao;
    QString Protocolo;
    bool ManterPeticao = false;
    std::function<void(int indice, int idPeticionamento, const QString &texto)> Gravado;
};
TResultadoLote ExecutarLotePeticionamento(TPeticionamentoIntermediario &modelo,
                                          const QList<TLotePeticionamento> &execucoes, bool enviar,
                                          TExecucaoLote &lote,
                                          const TOpcoesLotePeticionamento &opcoes = TOpcoesLotePeticionamento());

// A stored draft of the profile for the execution (the seizure lots'
// petitions, IPeticaoIntermediaria): its attorney, its CNJ number as the
// process number, and the subpoena it answers (-1 or 0: none), linked as
// that subpoena's answer, in one unit with the draft: a link that fails
// leaves no draft. A refusal throws EKoltErro with its text.
void GerarPeticaoIntermediaria(int perfil, int idExecucao, int idProcurador, const QString &cnj, int idIntimacao);
