/*
 * Reads and writes the filing settings, builds the court client from them, checks whether the
 * logged-in attorney may act, and logs court calls. GetWebService joins the endpoint of GetURLTJ
 * with the manifestant's credentials where the state needs them, then leaves the proxy to
 * GetProxyUsuario. The proxy user is the one state kept between calls, held behind ProxyAtual
 * until TTJProxy::Liberar drops it. The log comes in two forms: IniciarLog and RetornoLog commit
 * on their own and refuse an open unit, while GravarInicioLog and GravarRetornoLog leave the
 * commit to the caller.
 */
#include "ConfiguracaoAjuizamento.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Criptografia.h"
#include "Dialogos.h"
#include "FuncoesDB.h"
#include "Info.h"
#include "PartesProcesso.h"
#include "Sessoes.h"
#include "TJSPWebService.h"

namespace configuracaoAjuizamento {

const QString SQLLer = QStringLiteral("SELECT VL_CONFIG FROM KOLT_AJUIZAMENTO_CONFIG WHERE ID_CONFIG = :ID");
const QString SQLExiste = QStringLiteral("SELECT COUNT(*) FROM KOLT_AJUIZAMENTO_CONFIG WHERE ID_CONFIG = :ID");
const QString SQLAtualizar = QStringLiteral("UPDATE KOLT_AJUIZAMENTO_CONFIG SET VL_CONFIG = :VL WHERE ID_CONFIG = :ID");
const QString SQLInserir = QStringLiteral("INSERT INTO KOLT_AJUIZAMENTO_CONFIG (ID_CONFIG, VL_CONFIG) VALUES (:ID, :VL)");
const QString SQLUrl = QStringLiteral("SELECT URL FROM ROJ_URL_SISTEMA WHERE ID_SISTEMA = :ID");
// The order matters because CertificadoProcuradorLogado takes just the first row: a user linked to
// several active staff members gets the certificate of the lowest ID_PROCURADOR each time.
const QString SQLCertificadoProcurador =
    QStringLiteral("SELECT CERTIFICADO FROM KOLT_PROCURADORES WHERE ATIVO = 'S' AND ID_USUARIO = :USUARIO "
                   "ORDER BY ID_PROCURADOR");
const QString SQLVara = QStringLiteral("SELECT ST_VARA FROM KOLT_VARAS WHERE ID_VARA = :ID_VARA");
const QString SQLCertificadoCadastrado =
    QStringLiteral("SELECT COUNT(*) FROM KOLT_PROCURADORES GP WHERE GP.CERTIFICADO = :CERTIFICADO");
// The last condition on GP.ID_PROCURADOR drops links whose attorney row is missing, in spite of
// the left join. A missing staff type still yields a row, with null rights, so ValidarProcurador
// then refuses on the right and not on the link.
const QString SQLVinculoVara = QStringLiteral(
    "SELECT GP.ID_PROCURADOR, GP.NOME, GPT.AC_PETICIONA_INICIAL, GPT.AC_PETICIONA_INTERMEDIARIO, GPT.AC_INTIMACAO "
    "FROM KOLT_PROCURADORES_VARAS GPV "
    "LEFT JOIN KOLT_PROCURADORES GP ON (GP.ID_PROCURADOR = GPV.ID_PROCURADOR) "
    "LEFT JOIN KOLT_PROCURADORES_TIPOS GPT ON (GPT.ID_TIPO = GP.TP_PROCURADOR) "
    "WHERE GPV.ID_PROCURADOR_VARA > 0 AND GPV.ID_VARA = :ID_VARA AND "
    "GPV.ST_PROCURADOR_VARA = 1 AND GP.ID_PROCURADOR = :ID_PROCURADOR");
const QString SQLIniciarLog = QStringLiteral(
    "INSERT INTO KOLT_PETICIONAMENTO_LOG (ID_PETICIONAMENTO_LOG, ID_SESSAO, ID_ORIGEM, TP_ORIGEM, DT_ENVIO, DS_FUNCAO) "
    "VALUES (:ID, :ID_SESSAO, :ID_ORIGEM, :TP_ORIGEM, CURRENT_TIMESTAMP, :DS_FUNCAO)");
const QString SQLRetornoLog = QStringLiteral(
    "UPDATE KOLT_PETICIONAMENTO_LOG SET DT_RETORNO = CURRENT_TIMESTAMP WHERE ID_PETICIONAMENTO_LOG = :ID");

// Tells an encrypted value from one typed in the clear. It has to match the start of what
// CriptografarSenha writes, or SenhaMNI would hand out the encrypted text as if it were the
// password.
const QString PrefixoCifrado = QStringLiteral("aesgcm1:");

// A static inside the function is created at the first call, so it does not depend on the order in
// which other files' globals start. The reference lets callers fill and reset the pointer itself.
std::unique_ptr<TTJProxy> &ProxyAtual()
{
    static std::unique_ptr<TTJProxy> proxy;
    return proxy;
}

void ConferirId(int id)
{
    // Both ends are valid: 0 and 255 pass, -1 and 256 throw. Readers and writers call this before
    // any SQL runs.
    if (id < 0 || id > 255)
        throw EErroFaixa(QStringLiteral("Configuração de ajuizamento inexistente: %1.").arg(id));
}

// A court call and its log row stand outside any open unit of work: the
// row is committed at once, whatever becomes of the caller's unit.
void ExigirSemUnidadeAberta()
{
    if (TransacaoAberta(AliasPadrao))
        throw EKoltErro(QStringLiteral("O registro de uma chamada ao tribunal não pode ser gravado dentro de uma "
                                       "unidade de trabalho aberta."));
}

const QString TituloVara = QStringLiteral("Validar Vara");

} // namespace configuracaoAjuizamento

QString LerConfiguracao(int id, const QString &padrao)
{
    using namespace configuracaoAjuizamento;
    ConferirId(id);
    // A missing row and a blank text both end up empty here, so a value of spaces alone gives the
    // default, while " S " reads as "S" and passes the exact comparisons made by the callers.
    const QString valor = TextoDoCampo(ValorUnicoSQL(AliasPadrao, SQLLer, {{QStringLiteral("ID"), id}})).trimmed();
    return valor.isEmpty() ? padrao : valor;
}

QString LerConfiguracao(const TConfigAjuizamento &config)
{
    return LerConfiguracao(config.Id, QString::fromUtf8(config.Padrao));
}

void GravarConfiguracao(int id, const QString &valor)
{
    using namespace configuracaoAjuizamento;
    ConferirId(id);
    // One set of values fits both statements, since the update and the insert name the same :ID
    // and :VL.
    const TValoresSQL valores{{QStringLiteral("ID"), id}, {QStringLiteral("VL"), valor}};
    // The count and the write it chooses stand in one unit; an exception between them leaves
    // before Confirmar.
    TTransacao transacao(AliasPadrao);
    const bool existe = ValorUnicoSQL(AliasPadrao, SQLExiste, {{QStringLiteral("ID"), id}}).toInt() > 0;
    ExecutarSQL(AliasPadrao, existe ? SQLAtualizar : SQLInserir, valores);
    transacao.Confirmar();
}

QString SenhaMNI()
{
    using namespace configuracaoAjuizamento;
    const QString guardada = LerConfiguracao(ConfigAjuizamento::SenhaMNI);
    // An unset password also takes this exit: it comes back empty, and no decryption is tried.
    if (!guardada.startsWith(PrefixoCifrado))
        return guardada;
    try {
        return DescriptografarSenha(guardada);
    } catch (const ESegredo &) {
        // Thrown again as the same type, so a caller that catches ESegredo needs no change; only
        // the text differs, naming the setting and the two ways out.
        throw ESegredo(QStringLiteral("A configuração \"Senha MNI\" não pode ser lida com a chave desta estação. "
                                      "Copie para esta estação o arquivo de chave das demais, ou grave a senha "
                                      "novamente na configuração da execução eletrônica."));
    }
}

void GravarSenhaMNI(const QString &senha)
{
    GravarConfiguracao(ConfigAjuizamento::SenhaMNI.Id, CriptografarSenha(senha));
}

QString GetURLTJ()
{
    using namespace configuracaoAjuizamento;
    const int id = TConfiguracaoLocalTribunal::Ler().Homologacao ? 7 : 6;
    return TextoDoCampo(ValorUnicoSQL(AliasPadrao, SQLUrl, {{QStringLiteral("ID"), id}}));
}

bool GetWebService(std::unique_ptr<TTJWebService> &cliente)
{
    const QString url = GetURLTJ();
    if (Info.Cliente.Estado != QLatin1String("SP")) {
        // Id and password are read in this branch alone, so the ESegredo of SenhaMNI cannot stop a
        // São Paulo client. When it is thrown, cliente still holds what the caller passed in,
        // because the assignment comes later.
        const QString usuario = LerConfiguracao(ConfigAjuizamento::UsuarioMNI);
        const QString senha = SenhaMNI();
        cliente = TFabrica<IClienteTribunalRJ>::Criar()->Executar(url, usuario, senha);
    } else {
        cliente = std::make_unique<TTJSPWebService>(url);
    }
    // The client is already assigned at this point, so the caller must go by the answer and not by
    // whether the pointer is filled.
    return GetProxyUsuario(*cliente);
}

// The pointer is borrowed: ProxyAtual keeps the ownership, and the object is gone after Liberar.
// Ask again and do not store it.
const TTJProxy *TTJProxy::Atual()
{
    return configuracaoAjuizamento::ProxyAtual().get();
}

void TTJProxy::Liberar()
{
    configuracaoAjuizamento::ProxyAtual().reset();
}

bool GetProxyUsuario(TTJWebService &cliente)
{
    using namespace configuracaoAjuizamento;
    // The default is empty, so a missing row means no proxy. A direct connection is a success,
    // hence true.
    if (LerConfiguracao(ConfigAjuizamento::UsarProxy) != QLatin1String("S"))
        return true;
    // Set before the question, so a cancelled dialog leaves the client with the address but
    // without a user from here.
    cliente.setProxy(LerConfiguracao(ConfigAjuizamento::EnderecoProxy));
    if (!ProxyAtual()) {
        QString usuario;
        QString senha;
        if (!Dialogos().InputUserPassword(QStringLiteral("Usuário Proxy"), usuario, senha))
            return false;
        // Kept only after the dialog is accepted, so a cancel asks again next time. The pair is
        // not tried out here: a mistyped one is reused by later clients until Liberar is called.
        ProxyAtual() = std::make_unique<TTJProxy>(usuario, senha);
    }
    cliente.setUserName(ProxyAtual()->FNomeUsuario);
    cliente.setPassword(ProxyAtual()->FSenhaUsuario);
    return true;
}

QString CertificadoInstituicao()
{
    return LerConfiguracao(ConfigAjuizamento::CertificadoInstituicao);
}

QString CertificadoProcuradorLogado()
{
    using namespace configuracaoAjuizamento;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(SQLCertificadoProcurador);
    consulta.Vincular(QStringLiteral("USUARIO"), Info.Codigo_Usuario);
    consulta.Executar();
    return consulta.Proximo() ? TextoDoCampo(consulta.Valor(0)) : QString();
}

// The checks run in a fixed order (court, São Paulo certificate, link, right), and the first that
// fails throws, so the user sees one refusal at a time. Only a call that passes them all reaches
// the notice.
TValidacaoProcurador ValidarProcurador(TAcaoTJ acao, int procuradorExecucao)
{
    using namespace configuracaoAjuizamento;
    const QString quebra = QStringLiteral("\r\n");
    TValidacaoProcurador resultado;
    resultado.IDProcurador = IDProcuradorLogado();
    // A missing setting gives "0", and a text that is not a number also converts to 0; either is
    // then looked up like any other id.
    const int vara = LerConfiguracao(ConfigAjuizamento::VaraAjuizamento).toInt();

    TConsulta situacaoVara(AliasPadrao);
    situacaoVara.Preparar(SQLVara);
    situacaoVara.Vincular(QStringLiteral("ID_VARA"), vara);
    situacaoVara.Executar();
    if (!situacaoVara.Proximo())
        throw ERecusa(TituloVara, QStringLiteral("Não há vara de peticionamento eletrônico criada!") + quebra
                                      + QStringLiteral("Sincronize os dados do TJSP em \"Execução Fiscal > Execução "
                                                       "Eletrônica > Configurar > Sincronizar\" para configurar e criar a vara."));
    if (InteiroOuZero(situacaoVara.Valor(0)) == 0)
        throw ERecusa(TituloVara, QStringLiteral("Não há vara de peticionamento eletrônico ativa!") + quebra
                                      + QStringLiteral("Reative a vara em \"Cadastros > Varas\""));

    if (Info.Cliente.Estado == QLatin1String("SP")) {
        // The count covers every staff row holding this certificate, so one match is enough,
        // whichever row it is on.
        const int cadastrados = ValorUnicoSQL(AliasPadrao, SQLCertificadoCadastrado,
                                              {{QStringLiteral("CERTIFICADO"), CertificadoProcuradorLogado()}})
                                    .toInt();
        if (cadastrados == 0)
            throw ERecusa(QStringLiteral("Validar Vínculo com Usuário"),
                          QStringLiteral("Usuário atual não tem vínculo com um procurador com certificado cadastrado.")
                              + quebra + quebra
                              + QStringLiteral("Vincule o usuário atual à um procurador com certificado válido em ")
                              + quebra
                              + QStringLiteral("\"Cadastros > Procuradoria > Funcionários da Procuradoria\"."));
    }

    TConsulta vinculo(AliasPadrao);
    vinculo.Preparar(SQLVinculoVara);
    vinculo.Vincular(QStringLiteral("ID_VARA"), vara);
    vinculo.Vincular(QStringLiteral("ID_PROCURADOR"), resultado.IDProcurador);
    vinculo.Executar();
    if (!vinculo.Proximo())
        throw ERecusa(QStringLiteral("Validar Vínculo com Vara"),
                      QStringLiteral("Procurador logado através de certificado não ") + quebra
                          + QStringLiteral("tem vínculo com a vara configurada para ajuizamento eletrônico.") + quebra
                          + quebra
                          + QStringLiteral("Vincule o procurador à vara configurada para ajuizamento eletrônico em "
                                           "\"Cadastros > Varas\"."));
    // The intimation right is the fallback of this chain: an action added to TAcaoTJ would be
    // checked against AC_INTIMACAO until it gets its own case.
    const QString colunaDireito = acao == TAcaoTJ::taAjuizamento         ? QStringLiteral("AC_PETICIONA_INICIAL")
                                  : acao == TAcaoTJ::taPetIntermediario ? QStringLiteral("AC_PETICIONA_INTERMEDIARIO")
                                                                         : QStringLiteral("AC_INTIMACAO");
    if (InteiroOuZero(vinculo.Valor(colunaDireito)) != 1)
        throw ERecusa(QStringLiteral("Validar Funcionário da Procuradoria"),
                      QStringLiteral("Funcionário da Procuradoria logado não tem acesso para realizar essa ação!") + quebra
                          + QStringLiteral("Caso seja necessário, pode-se configurar as permissões de acesso em ") + quebra
                          + QStringLiteral("\"Cadastros > Funcionários da Procuradoria > Tipos de Funcionários\"."));

    if (acao == TAcaoTJ::taAjuizamento
        && LerConfiguracao(ConfigAjuizamento::SomenteProcuradorDaExecucao) == QLatin1String("S")) {
        const QString nome = TextoDoCampo(vinculo.Valor(QStringLiteral("NOME")));
        resultado.TituloAviso = QStringLiteral("Vínculo de Procurador");
        // The notice informs and does not refuse. With attorney 5 logged in, an execution of
        // attorney 8 gets the first text; one of attorney 5, or with 0 for none, gets the second.
        if (procuradorExecucao > 0 && procuradorExecucao != resultado.IDProcurador)
            resultado.Aviso = QStringLiteral("Somente o(a) procurador(a) listado abaixo poderá") + quebra
                              + QStringLiteral("enviar esse processo de execução ao tribunal!") + quebra + quebra + nome;
        else
            resultado.Aviso = QStringLiteral("O envio ao tribunal será realizado somente se ") + quebra
                              + QStringLiteral("o processo de execução estiver no nome do(a) procurador(a) ") + quebra
                              + nome + QStringLiteral(".");
    }
    return resultado;
}

int IniciarLog(int origem, int tipoOrigem, const QString &funcao)
{
    using namespace configuracaoAjuizamento;
    ExigirSemUnidadeAberta();
    TTransacao transacao(AliasPadrao);
    const int id = GravarInicioLog(origem, tipoOrigem, funcao);
    // Committed before the id is returned, so the row already stands while the court is being
    // called, and a call that never comes back stays visible as a row without a return stamp.
    transacao.Confirmar();
    return id;
}

void RetornoLog(int idLog)
{
    using namespace configuracaoAjuizamento;
    ExigirSemUnidadeAberta();
    TTransacao transacao(AliasPadrao);
    GravarRetornoLog(idLog);
    transacao.Confirmar();
}

int GravarInicioLog(int origem, int tipoOrigem, const QString &funcao)
{
    using namespace configuracaoAjuizamento;
    // The id is drawn before the insert because the caller needs it later to stamp the return on
    // this same row.
    const int id = int(getGeneratorValor(QStringLiteral("KOLT_PETICIONAMENTO_LOG_G01"), 1));
    ExecutarSQL(AliasPadrao, SQLIniciarLog,
                {{QStringLiteral("ID"), id},
                 {QStringLiteral("ID_SESSAO"), Sessoes().IdSessao()},
                 {QStringLiteral("ID_ORIGEM"), origem},
                 {QStringLiteral("TP_ORIGEM"), tipoOrigem},
                 {QStringLiteral("DS_FUNCAO"), funcao}});
    return id;
}

void GravarRetornoLog(int idLog)
{
    using namespace configuracaoAjuizamento;
    // There is no test for an earlier stamp: a second call for the same id replaces DT_RETORNO
    // with the later time.
    ExecutarSQL(AliasPadrao, SQLRetornoLog, {{QStringLiteral("ID"), idLog}});
}

void ChamadaRegistrada(int origem, int tipoOrigem, const QString &funcao, const std::function<void()> &chamada)
{
    // Outside the try on purpose: when the row cannot be written, for instance because a unit is
    // open, the court is not called and there is no return to stamp.
    const int id = IniciarLog(origem, tipoOrigem, funcao);
    try {
        chamada();
    } catch (...) {
        // The call must close any unit it opened, even when it fails. RetornoLog refuses an open
        // one, and its exception would then leave in place of the original.
        RetornoLog(id);
        throw;
    }
    // Kept out of the try so that a failure of this stamp does not enter the catch and stamp a
    // second time.
    RetornoLog(id);
}
