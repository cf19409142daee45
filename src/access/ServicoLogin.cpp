#include "ServicoLogin.h"

#include "ArquivoIni.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ConfAcessos.h"
#include "Configuracao.h"
#include "Criptografia.h"
#include "DM_Geral.h"
#include "Dialeto.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FactoryUsuario.h"
#include "FuncoesArquivos.h"
#include "Info.h"
#include "Parametros.h"
#include "ParametrosLogin.h"
#include "Sessoes.h"
#include "Win1252.h"

#include <QDir>
#include <QFile>
#include <QLibrary>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <optional>

namespace {

const QString login_Titulo = QStringLiteral("Login");
const QString login_Administracao = QStringLiteral("UVEZ");
const QString login_PrefixoSuporte = QStringLiteral("KORVANE.");
const QString login_Administrador = QStringLiteral("ADMINISTRADOR");

// Kinds of refusal in the failed-login log.
const QString login_ErroBloqueado = QStringLiteral("BLOQUEADO/INATIVO");
const QString login_ErroRH = QStringLiteral("RH");
const QString login_ErroCRC = QStringLiteral("CRC");
const QString login_ErroSenha = QStringLiteral("USUARIO/SENHA");
const QString login_ErroTrocaSenha = QStringLiteral("FORCAR TROCA SENHA");

const QString login_MensagemRH = QStringLiteral(
    "Seu acesso foi bloqueado por controles do RH, \rfavor entrar em contato com o supervisor de acessos ao sistema");

// Wrong passwords: the hint from the third, the last warning at the sixth;
// the seventh blocks.
constexpr int login_TentativaDica = 3;
constexpr int login_TentativaUltima = 6;
constexpr int login_TentativaBloqueio = 7;
constexpr int login_TamanhoLoginName = 250;

// A handed-over session older than this is no longer adopted: the same age
// after which the registry counts a silent session as dropped.
constexpr int login_HorasSessaoAutomatica = 3;

// ---- Databases of the list

const QString login_FiltroBases = QStringLiteral("QELM2000");
const QString login_PrefixoBase = QStringLiteral("QELM2000_");
const QString login_BasePadrao = QStringLiteral("(Padrao)");
const QString login_BaseArquivoIni = QStringLiteral("(_Arquivo_Ini_)");

QString login_BaseDoAlias(const QString &alias)
{
    if (alias.compare(login_FiltroBases, Qt::CaseInsensitive) == 0)
        return login_BasePadrao;
    return alias.mid(login_PrefixoBase.size());
}

// The developer's database: "Desenvolvimento_BDE.ini" beside the program
// names a Firebird server (BANCO_PRINCIPAL of section APLICACAO).
void login_RegistrarBaseDesenvolvimento()
{
    const QString arquivo = QDir(Info.Caminho).filePath(QStringLiteral("Desenvolvimento_BDE.ini"));
    if (!QFile::exists(arquivo))
        return;
    TAliasConexao alias;
    alias.Nome = login_PrefixoBase + login_BaseArquivoIni;
    alias.Driver = DriverNameFirebird;
    alias.Parametros.insert(QStringLiteral("SERVER NAME"),
                            LerIni(arquivo, QStringLiteral("APLICACAO"), QStringLiteral("BANCO_PRINCIPAL"), QString()));
    TAliasesBanco::Registrar(alias);
}

// ---- The operating-system account

struct TLoginContaSistema
{
    QString Nome;      // upper case, without the domain
    QString Dominio;
};

// The account the program runs under, as the system knows it (never from
// the environment, which whoever starts the program sets). A directory
// account carries its domain ("DOMINIO\nome" or "nome@dominio"); a local
// account belongs to the computer, as on a Windows workstation.
TLoginContaSistema login_ContaDoSistema()
{
    QString conta;
    if (const passwd *registro = getpwuid(getuid()); registro && registro->pw_name)
        conta = QString::fromLocal8Bit(registro->pw_name);
    conta.remove(QChar(u'\0'));

    TLoginContaSistema resultado;
    const qsizetype barra = conta.indexOf(u'\\');
    const qsizetype arroba = conta.lastIndexOf(u'@');
    if (barra >= 0) {
        resultado.Dominio = conta.left(barra);
        resultado.Nome = conta.mid(barra + 1);
    } else if (arroba >= 0) {
        resultado.Dominio = conta.mid(arroba + 1);
        resultado.Nome = conta.left(arroba);
    } else {
        resultado.Dominio = Info.NomeComputador;
        resultado.Nome = conta;
    }
    resultado.Nome = resultado.Nome.trimmed().toUpper();
    return resultado;
}

// ---- Users

const QString login_ColunasUsuario = QStringLiteral(
    "u.codigo_usuario, u.nome, u.nome_completo, u.senha, u.intruso, u.crc");

// The user of the columns login_ColunasUsuario from the given column on.
TvoUVE_Usuario login_UsuarioDaConsulta(const TConsulta &consulta, int primeira)
{
    TvoUVE_Usuario usuario;
    usuario.SetCodigo_Usuario(consulta.Valor(primeira).toInt());
    usuario.SetNome(consulta.Valor(primeira + 1).toString());
    usuario.SetNome_Completo(consulta.Valor(primeira + 2).toString());
    usuario.SetSenha(consulta.Valor(primeira + 3).toString());
    usuario.SetIntruso(consulta.Valor(primeira + 4).toString());
    usuario.SetCRC(consulta.Valor(primeira + 5).toInt());
    return usuario;
}

// The user of exactly that login name. A name longer than the column
// belongs to nobody.
std::optional<TvoUVE_Usuario> login_UsuarioPorNome(const QString &nome)
{
    if (nome.isEmpty() || nome.size() > MaximoNomeUsuario)
        return std::nullopt;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select %1 from uve_usuarios u where u.nome = :NOME").arg(login_ColunasUsuario));
    consulta.Vincular(QStringLiteral("NOME"), nome);
    consulta.Executar();
    if (!consulta.Proximo())
        return std::nullopt;
    return login_UsuarioDaConsulta(consulta, 0);
}

// The user a typed name stands for: the user of that name, or else the
// support user "KORVANE." + name, who logs on by his bare name.
std::optional<TvoUVE_Usuario> login_VerificaUserDB(const QString &nome)
{
    if (auto usuario = login_UsuarioPorNome(nome))
        return usuario;
    return login_UsuarioPorNome(login_PrefixoSuporte + nome);
}

// The seed administrator of a new database has no password yet: he sets
// one at his first logon.
bool login_SemSenhaAinda(const TvoUVE_Usuario &usuario)
{
    return usuario.Senha().isEmpty() && usuario.Intruso() == QLatin1String("F");
}

// ---- Refusals

QString login_Recusar(const QString &login, const QString &intruso, const QString &tipo, const QString &mensagem)
{
    GravaErroLogin(login, intruso, tipo);
    return mensagem;
}

// The checks every logon makes of the user's row: his state and the
// integrity value. The refusal to tell (logged) when he was refused, else
// an empty text.
QString login_UsuarioRecusado(const QString &login, const TvoUVE_Usuario &usuario)
{
    const QString estado = usuario.Intruso();
    if (estado == QLatin1String("S") || estado == QLatin1String("I"))
        return login_Recusar(login, estado, login_ErroBloqueado,
                             QStringLiteral("ACESSO NEGADO! O usuário está Bloqueado ou Inativado, entre em contato com "
                                            "o administrador do sistema!"));
    if (estado == QLatin1String("R"))
        return login_Recusar(login, estado, login_ErroRH, login_MensagemRH);
    if (!ChecarCRC(TFactoryUsuario::CamposCRC(usuario), usuario.CRC()))
        return login_Recusar(login, estado, login_ErroCRC, QStringLiteral("Violação de Acesso Detectado, Acesso Negado."));
    return QString();
}

// ---- The personnel register

// The staff number of the employee linked to the user; -1 when none.
int login_PegaChapa(int codigoUsuario)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select Chapa from UVE_Usuario_Complemento where Codigo_Usuario = :COD"));
    consulta.Vincular(QStringLiteral("COD"), codigoUsuario);
    consulta.Executar();
    if (!consulta.Proximo() || consulta.Valor(0).isNull())
        return -1;
    return consulta.Valor(0).toInt();
}

// The employee may not work today: dead, dismissed, on vacation, absent the
// whole day (absence kinds 0, 1, 2 and 6) or on leave. Today is the
// server's.
bool login_FuncionarioImpedido(int chapa)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select Cad.C000 as Chapa\n"
        "from HUL_Cadastro_Funcionarios Cad\n"
        "left join HUL_Ferias F on (F.Chapa = Cad.C000)\n"
        "left join HUL_Ferias_Parcelas P on ((P.Ref_Ferias = F.Referencial) and\n"
        "    (cast('TODAY' as timestamp) between P.Data_Saida and P.Data_Retorno) and\n"
        "    (P.Status = 0))\n"
        "left join HUL_Lancamentos L on ((L.Chapa = Cad.C000) and\n"
        "    (L.Tipo_Falta in (0, 1, 2, 6)) and\n"
        "    (L.Data = cast('TODAY' as timestamp)))\n"
        "left join HUL_Afastamentos A on ((A.Chapa = Cad.C000) and\n"
        "    (cast('TODAY' as timestamp) between A.Data_Inicio and\n"
        "     coalesce(A.Data_Retorno, cast('TODAY' as timestamp))))\n"
        "where (Cad.C000 = :CHAPA) and\n"
        "  ((Cad.Morto = 'S') or (Cad.C012 is not null) or (P.Ref_Ferias is not null) or\n"
        "   (L.Chapa is not null) or (A.Referencial is not null))"));
    consulta.Vincular(QStringLiteral("CHAPA"), chapa);
    consulta.Executar();
    return consulta.Proximo();
}

// With the parameter VINCLOGC of the administration module, a user linked
// to an employee who may not work today is refused for now (logged; the
// caller tells). Only the stored link decides: an account linked to no employee
// (the administrator's and the support accounts usually are) passes, and
// any account linked to one is checked, whatever its name.
bool login_PessoalLiberado(const QString &login, const TvoUVE_Usuario &usuario)
{
    if (ParametroValor(QStringLiteral("VINCLOGC"), login_Administracao, QStringLiteral("N")).toString()
        != QLatin1String("S"))
        return true;
    const int chapa = login_PegaChapa(usuario.Codigo_Usuario());
    if (chapa == -1 || !login_FuncionarioImpedido(chapa))
        return true;
    GravaErroLogin(login, usuario.Intruso(), login_ErroRH);
    return false;
}

// ---- Wrong passwords, counted in the database

int login_SomarTentativaUmaVez(const QString &nome)
{
    TTransacao transacao(AliasPadrao);
    const QString agora = TDialeto::DaConexao(AliasPadrao).Agora();
    TConsulta soma(AliasPadrao);
    soma.Preparar(QStringLiteral("update UVE_TENTATIVAS_LOGIN set TENTATIVAS = TENTATIVAS + 1, DT_ULTIMA = %1 "
                                 "where LOGIN_NAME = :NOME")
                      .arg(agora));
    soma.Vincular(QStringLiteral("NOME"), nome);
    soma.Executar();
    if (soma.LinhasAfetadas() == 0) {
        TConsulta primeira(AliasPadrao);
        primeira.Preparar(QStringLiteral("insert into UVE_TENTATIVAS_LOGIN (LOGIN_NAME, TENTATIVAS, DT_ULTIMA) "
                                         "values (:NOME, 1, %1)")
                              .arg(agora));
        primeira.Vincular(QStringLiteral("NOME"), nome);
        primeira.Executar();
    }
    TConsulta leitura(AliasPadrao);
    leitura.Preparar(QStringLiteral("select TENTATIVAS from UVE_TENTATIVAS_LOGIN where LOGIN_NAME = :NOME"));
    leitura.Vincular(QStringLiteral("NOME"), nome);
    const int tentativas = leitura.ValorUnico().toInt();
    transacao.Confirmar();
    return tentativas;
}

// Counts one more wrong password for the name and returns how many there
// are since its last good logon. Two computers counting the first one of a
// name at the same moment: the one that lost the insert counts again.
int login_SomarTentativa(const QString &login)
{
    const QString nome = login.left(login_TamanhoLoginName);
    try {
        return login_SomarTentativaUmaVez(nome);
    } catch (const EBancoDados &erro) {
        if (erro.Tipo() != EBancoDados::TTipo::Duplicado)
            throw;
    }
    return login_SomarTentativaUmaVez(nome);
}

void login_ZerarTentativas(const QString &login)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("delete from UVE_TENTATIVAS_LOGIN where LOGIN_NAME = :NOME"));
    consulta.Vincular(QStringLiteral("NOME"), login.left(login_TamanhoLoginName));
    consulta.Executar();
}

// Blocks the user (INTRUSO "S", with a new integrity value) and audits it
// under his code, in one transaction.
void login_BloquearUsuario(const TvoUVE_Usuario &usuario)
{
    TTransacao transacao(AliasPadrao);
    TConsulta bloqueio(AliasPadrao);
    bloqueio.Preparar(QStringLiteral("update UVE_USUARIOS set INTRUSO = 'S' where CODIGO_USUARIO = :CODIGO"));
    bloqueio.Vincular(QStringLiteral("CODIGO"), usuario.Codigo_Usuario());
    bloqueio.Executar();
    TFactoryUsuario().SetCRC(usuario.Codigo_Usuario());

    const int codigoAnterior = Info.Codigo_Usuario;
    Info.Codigo_Usuario = usuario.Codigo_Usuario();
    try {
        AuditarNoPrograma(QStringLiteral("Usuario Bloqueado"));
    } catch (const EKoltErro &) {
        Info.Codigo_Usuario = codigoAnterior;
        throw;
    }
    Info.Codigo_Usuario = codigoAnterior;
    transacao.Confirmar();
}

// ---- Success

void login_PreencherInfo(const TvoUVE_Usuario &usuario)
{
    Info.Codigo_Usuario = usuario.Codigo_Usuario();
    Info.Usuario = usuario.Nome();
    Info.NomeUsuario = usuario.Nome_Completo();
    // Nobody is an administrator by name: the rights component sets it from
    // the stored rights.
    Info.SysAdmin = false;
}

// ---- The outside authentication service

// Entry point of the outside library. Every text is zero-terminated UTF-16;
// the answer buffer holds login_TamanhoRespostaServico units.
using TLoginFuncaoAutenticar = void (*)(char16_t *resposta, const char16_t *servico, const char16_t *login,
                                   const char16_t *senha, const char16_t *ip, const char16_t *modulo);
constexpr std::size_t login_TamanhoRespostaServico = 1024;

const QString login_BibliotecaServico = QStringLiteral("korvane_auth");
const QString login_MensagemBibliotecaServico = QStringLiteral("korvane_auth.dll não encontrada ou carregada.");

// Keys of the service settings in ROJ_METADADO, kept in Base64.
const QString login_ChaveUrlServico = QStringLiteral("U0VSVklDT19MT0dJTl9VUkw=");     // SERVICO_LOGIN_URL
const QString login_ChaveHostServico = QStringLiteral("SE9TVA==");                    // HOST
const QString login_ChaveBancoServico = QStringLiteral("QkFOQ09fREFET1M=");           // BANCO_DADOS

enum class TLoginStatusServico { Aceito = 1, Negado = 2, ErroComunicacao = 3, BibliotecaAusente = 4 };

struct TLoginRespostaServico
{
    TLoginStatusServico Status = TLoginStatusServico::BibliotecaAusente;
    QString Nome;   // the login name the service says the person is, for this client
};

QString login_Metadado(const QString &chave)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select VALOR from ROJ_METADADO where CHAVE = :CHAVE"));
    consulta.Vincular(QStringLiteral("CHAVE"), chave);
    consulta.Executar();
    if (!consulta.Proximo())
        return QString();
    try {
        return DeWin1252(DecodeBase64(consulta.Valor(0).toString().toLatin1()));
    } catch (const EBase64Invalido &) {
        return QString();
    }
}

// The address of the authentication service of the database in use; empty
// when there is none. The database registered in ROJ_METADADO uses the
// address stored there; any other, the one of "korvane.ini" beside the
// program.
QString login_EnderecoServico()
{
    if (ExisteTabela(AliasPadrao, QStringLiteral("ROJ_METADADO"))) {
        QString host, banco;
        HostEBancoDoAlias(TAliasesBanco::Alias(BancoSQL.Alias), host, banco);
        if (host.toUpper() == login_Metadado(login_ChaveHostServico).toUpper()
            && banco.toUpper() == login_Metadado(login_ChaveBancoServico).toUpper()) {
            const QString url = login_Metadado(login_ChaveUrlServico);
            return url.trimmed().isEmpty() ? QString() : url + QStringLiteral(".txt");
        }
    }
    const QString ini = QDir(Info.Caminho).filePath(QStringLiteral("korvane.ini"));
    if (!QFile::exists(ini))
        return QString();
    return LerIni(ini, QStringLiteral("AUTH_SERVICE"), QStringLiteral("AUTH_URL"), QString());
}

const char16_t *login_Utf16(const QString &texto)
{
    return reinterpret_cast<const char16_t *>(texto.utf16());
}

TLoginRespostaServico login_LerRespostaServico(const QString &texto)
{
    QString erro, cliente, nome;
    QString linhas = texto;
    linhas.replace(u'\r', u'\n');
    for (const QString &bruta : linhas.split(u'\n')) {
        const QString linha = bruta.trimmed();
        const qsizetype igual = linha.indexOf(u'=');
        if (igual < 0)
            continue;
        const QString chave = linha.left(igual).trimmed();
        const QString valor = linha.mid(igual + 1).trimmed();
        if (chave == QLatin1String("erro"))
            erro = valor;
        else if (chave == QLatin1String("cliente"))
            cliente = valor;
        else if (chave == QLatin1String("nome"))
            nome = valor;
    }

    TLoginRespostaServico resposta;
    if (texto.contains(QLatin1String("Socket Error")))
        resposta.Status = TLoginStatusServico::ErroComunicacao;
    else if (!erro.isEmpty())
        resposta.Status = TLoginStatusServico::Negado;
    else
        resposta.Status = TLoginStatusServico::Aceito;
    // A service that answers for another client names nobody of ours.
    if (cliente == Info.Cliente.ClienteExtenso)
        resposta.Nome = nome;
    return resposta;
}

// Asks the outside library, loaded by full path from the program's folder
// for this call only.
TLoginRespostaServico login_AutenticarNoServico(const QString &login, const QString &senha, const QString &endereco)
{
    QLibrary biblioteca(QDir(Info.Caminho).filePath(login_BibliotecaServico));
    if (!biblioteca.load())
        return TLoginRespostaServico();
    const auto autenticar = reinterpret_cast<TLoginFuncaoAutenticar>(biblioteca.resolve("autenticar"));
    if (!autenticar) {
        biblioteca.unload();
        return TLoginRespostaServico();
    }
    const QString ip = IpDoCliente();
    std::array<char16_t, login_TamanhoRespostaServico> resposta{};
    autenticar(resposta.data(), login_Utf16(endereco), login_Utf16(login), login_Utf16(senha), login_Utf16(ip),
               login_Utf16(Info.Modulo));
    biblioteca.unload();
    resposta.back() = u'\0';
    return login_LerRespostaServico(QString::fromUtf16(resposta.data()));
}

} // namespace

// ---- Last access

void GravaUltimoAcessoUsr(int codigoUsuario)
{
    if (!ExisteTabela(AliasPadrao, QStringLiteral("UVE_USUARIOS_LOG_ACESSO")))
        return;
    TConsulta busca(AliasPadrao);
    busca.Preparar(QStringLiteral("select id_usuario from uve_usuarios_log_acesso where id_usuario = :id_usuario"));
    busca.Vincular(QStringLiteral("id_usuario"), codigoUsuario);
    busca.Executar();
    const QString sql = busca.Proximo()
        ? QStringLiteral("update uve_usuarios_log_acesso set data_ultimo_acesso = %1 where id_usuario = :id_usuario")
        : QStringLiteral("insert into uve_usuarios_log_acesso (id_usuario, data_ultimo_acesso) "
                         "values (:id_usuario, %1)");
    TConsulta gravacao(AliasPadrao);
    gravacao.Preparar(sql.arg(TDialeto::DaConexao(gravacao.Conexao()).Agora()));
    gravacao.Vincular(QStringLiteral("id_usuario"), codigoUsuario);
    gravacao.Executar();
}

// ---- The service

TServicoLogin::TServicoLogin(TConfAcessos &confAcessos)
    : FConfAcessos(confAcessos)
{
    MontarBases();
}

void TServicoLogin::MontarBases()
{
    login_RegistrarBaseDesenvolvimento();
    QList<TAliasBanco> aliases;
    for (const TAliasConexao &alias : TAliasesBanco::Todos())
        aliases.append({alias.Nome, alias.Driver});
    dbDataBases(aliases, FAliases, login_FiltroBases);
    FAliases.removeIf([](const QString &alias) { return alias.compare(AliasPadrao, Qt::CaseInsensitive) == 0; });

    FBases.clear();
    FBaseInicial.clear();
    if (FAliases.size() <= 1)
        return;
    for (const QString &alias : std::as_const(FAliases))
        FBases.append(login_BaseDoAlias(alias));
    std::sort(FBases.begin(), FBases.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });

    // The database the program is connected to, unless the developer's is
    // there.
    FBaseInicial = FBases.first();
    const QString atual = login_BaseDoAlias(BancoSQL.Alias.isEmpty() ? AliasFisico : BancoSQL.Alias);
    for (const QString &base : std::as_const(FBases)) {
        if (base.compare(atual, Qt::CaseInsensitive) == 0)
            FBaseInicial = base;
    }
    if (FBases.contains(login_BaseArquivoIni))
        FBaseInicial = login_BaseArquivoIni;
}

QString TServicoLogin::AliasDaBase(const QString &base) const
{
    if (FBases.isEmpty())
        return FAliases.value(0, login_FiltroBases);
    if (base == login_BasePadrao)
        return login_FiltroBases;
    return login_PrefixoBase + base;
}

QString TServicoLogin::UsuarioDoSistema()
{
    return login_ContaDoSistema().Nome;
}

TServicoLogin::TPreenchimento TServicoLogin::PreenchimentoDesenvolvimento() const
{
    TPreenchimento preenchimento;
#ifndef NDEBUG
    const QString arquivo = QDir(Info.Caminho).filePath(QStringLiteral("Desenvolvimento.ini"));
    if (!QFile::exists(arquivo))
        return preenchimento;
    const TArquivoIni ini(arquivo);
    const QString secao = QStringLiteral("DESENVOLVIMENTO");
    if (ini.Ler(secao, QStringLiteral("emDesenvolvimento"), QStringLiteral("N")) != QLatin1String("S"))
        return preenchimento;
    preenchimento.Ativo = true;
    preenchimento.Usuario = ini.Ler(secao, QStringLiteral("usuario"), login_Administrador);
    const QString cliente = ini.Ler(secao, QStringLiteral("cliente"), QString());
    preenchimento.Base = FBases.contains(cliente) ? cliente : FBases.value(0);
#endif
    return preenchimento;
}

// ---- Ways in

TServicoLogin::TLogonAutomatico TServicoLogin::LogonAutomatico() const
{
    if (!TParametrosLogin::Ler().Dominio.isEmpty())
        return TLogonAutomatico::Dominio;
    if (AutoLogonSession != 0)
        return TLogonAutomatico::Sessao;
    return TLogonAutomatico::Nenhum;
}

TServicoLogin::TResultado TServicoLogin::Avisar(TResultado resultado, const QString &titulo, const QString &texto,
                                                IDialogos::TIcone icone)
{
    FMensagem = {titulo, texto, icone};
    return resultado;
}

TServicoLogin::TResultado TServicoLogin::AutoLogon_Dominio()
{
    FMensagem = TMensagem();
    const QString dominio = TParametrosLogin::Ler().Dominio;
    const TLoginContaSistema conta = login_ContaDoSistema();
    if (conta.Dominio.compare(dominio, Qt::CaseInsensitive) != 0) {
        return Avisar(TResultado::Encerrar, QStringLiteral("Aviso"),
                      QStringLiteral("O domínio (") + conta.Dominio + QStringLiteral(") não está configurado no sistema.")
                          + QLatin1Char('\n')
                          + QStringLiteral("Para continuar, configure o parâmetro \"LOGONDM\" dentro do UVEZ "
                                           "informando o nome do domínio."),
                      IDialogos::TIcone::Aviso);
    }
    if (DM_Geral)
        DM_Geral->Inicializa(false);

    // The account's exact name: no support-user alternative. A row without
    // a code is nobody's.
    const std::optional<TvoUVE_Usuario> usuario = login_UsuarioPorNome(conta.Nome);
    if (!usuario || usuario->Codigo_Usuario() == 0) {
        return Avisar(TResultado::Encerrar, QStringLiteral("Aviso"),
                      QStringLiteral("Usuário (") + conta.Nome + QStringLiteral(") não cadastrado no sistema QELM."),
                      IDialogos::TIcone::Informacao);
    }
    const QString recusa = login_UsuarioRecusado(conta.Nome, *usuario);
    if (!recusa.isEmpty())
        return Avisar(TResultado::Encerrar, login_Titulo, recusa);
    return ConcluirAutomatico(*usuario, -1);
}

TServicoLogin::TResultado TServicoLogin::AutoLogon()
{
    FMensagem = TMensagem();
    if (DM_Geral)
        DM_Geral->Inicializa(false);

    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select s.status, s.ip_computador, s.modulo,\n"
        "  case when s.dt_lastseen >= $$dateadd(hour, %1, %2)$$ then 1 else 0 end as recente,\n"
        "  %3\n"
        "from uve_sessoes s\n"
        "left join uve_usuarios u on (u.codigo_usuario = s.id_usuario)\n"
        "where s.id_sessao = :ID")
                          .arg(-login_HorasSessaoAutomatica)
                          .arg(TDialeto::DaConexao(consulta.Conexao()).Agora(), login_ColunasUsuario));
    consulta.Vincular(QStringLiteral("ID"), AutoLogonSession);
    consulta.Executar();

    // Prepared for an automatic logon (status -1), on this computer, for
    // this module, lately, for a user of the program.
    const bool valida = consulta.Proximo() && consulta.Valor(0).toInt() == -1
        && consulta.Valor(1).toString().trimmed() == IpDoCliente()
        && consulta.Valor(2).toString() == Info.Modulo && consulta.Valor(3).toInt() == 1
        && !consulta.Valor(4).isNull();
    if (!valida)
        return Avisar(TResultado::Encerrar, login_Titulo, QStringLiteral("Sessão Invalida"));
    const TvoUVE_Usuario usuario = login_UsuarioDaConsulta(consulta, 4);
    const QString recusa = login_UsuarioRecusado(usuario.Nome(), usuario);
    if (!recusa.isEmpty())
        return Avisar(TResultado::Encerrar, login_Titulo, recusa);
    return ConcluirAutomatico(usuario, AutoLogonSession);
}

// The domain and the session logons: the clean-up first, then the old
// session is closed and the new one opened (or the handed-over one
// adopted).
TServicoLogin::TResultado TServicoLogin::ConcluirAutomatico(const TvoUVE_Usuario &usuario, int idSessao)
{
    Sessoes().cleanup();
    if (Sessoes().IdSessao() != -1)
        Sessoes().close();
    if (idSessao == -1) {
        login_PreencherInfo(usuario);
        Sessoes().open();
    } else {
        try {
            Sessoes().openID(idSessao);
            login_PreencherInfo(usuario);
        } catch (const EBancoDados &) {
            throw;
        } catch (const EKoltErro &) {
            // Another program adopted it first.
            return Avisar(TResultado::Encerrar, login_Titulo, QStringLiteral("Sessão Invalida"));
        }
    }
    AuditarNoPrograma(QStringLiteral("Entrou no Sistema"));
    GravaUltimoAcessoUsr(usuario.Codigo_Usuario());
    FConfAcessos.Retorno = true;
    return TResultado::Entrou;
}

void TServicoLogin::AbrirBanco(const QString &base)
{
    if (!DM_Geral)
        throw EKoltErro(QStringLiteral("As conexões do programa não foram criadas."));
    DM_Geral->AbrirAlias(AliasDaBase(base));
    DM_Geral->Inicializa(false);
}

TServicoLogin::TResultado TServicoLogin::Entrar(const QString &base, const QString &usuario, const QString &senha)
{
    FMensagem = TMensagem();
    AbrirBanco(base);
    const QString nome = usuario.trimmed().toUpper();
    const QString endereco = login_EnderecoServico();
    if (!endereco.isEmpty())
        return EntrarPeloServico(nome, senha, endereco);
    return EntrarComSenha(nome, senha);
}

TServicoLogin::TResultado TServicoLogin::EntrarComSenha(const QString &nome, const QString &senha)
{
    const std::optional<TvoUVE_Usuario> usuario = login_VerificaUserDB(nome);
    const QString recusa = usuario ? login_UsuarioRecusado(nome, *usuario) : QString();
    if (!recusa.isEmpty())
        return Avisar(TResultado::Encerrar, login_Titulo, recusa);

    const bool senhaConfere =
        usuario && (login_SemSenhaAinda(*usuario) || ChecarSenhaArmazenada(senha, usuario->Senha()));
    if (!senhaConfere) {
        GravaErroLogin(nome, usuario ? usuario->Intruso() : QString(), login_ErroSenha);
        return SenhaErrada(nome, usuario ? &*usuario : nullptr, login_Titulo,
                           QStringLiteral("Usuário ou senha não confere, tente novamente."));
    }

    if (!login_PessoalLiberado(nome, *usuario))
        return Avisar(TResultado::Permanecer, login_Titulo, login_MensagemRH, IDialogos::TIcone::Aviso);
    if (usuario->Intruso() == QLatin1String("F")) {
        const bool trocou = TFabrica<ITrocaSenha>::Registrada()
                            && TFabrica<ITrocaSenha>::Criar()->Executar(usuario->Codigo_Usuario());
        if (!trocou) {
            GravaErroLogin(nome, usuario->Intruso(), login_ErroTrocaSenha);
            return TResultado::Encerrar;
        }
    } else if (SenhaFormatoAntigo(usuario->Senha())) {
        // The suite's old numeric hash is replaced by the salted slow one.
        TFactoryUsuario().SetPassword(usuario->Codigo_Usuario(), senha);
    }
    return Concluir(*usuario);
}

TServicoLogin::TResultado TServicoLogin::EntrarPeloServico(const QString &nome, const QString &senha,
                                                           const QString &endereco)
{
    const TLoginRespostaServico resposta = login_AutenticarNoServico(nome, senha, endereco);
    switch (resposta.Status) {
    case TLoginStatusServico::BibliotecaAusente:
        return Avisar(TResultado::Permanecer, QStringLiteral("Alerta"), login_MensagemBibliotecaServico,
                      IDialogos::TIcone::Aviso);
    case TLoginStatusServico::ErroComunicacao:
        return Avisar(TResultado::Permanecer, QStringLiteral("ERRO"),
                      QStringLiteral("Socket Error.\rFavor entrar em contato com suporte técnico."));
    case TLoginStatusServico::Negado: {
        // Counted like a wrong password of the program's own.
        const std::optional<TvoUVE_Usuario> usuario = login_VerificaUserDB(nome);
        GravaErroLogin(nome, usuario ? usuario->Intruso() : QString(), login_ErroSenha);
        return SenhaErrada(nome, usuario ? &*usuario : nullptr, QStringLiteral("ERRO"),
                           QStringLiteral("Usuário ou senha inválida."));
    }
    case TLoginStatusServico::Aceito:
        break;
    }

    const std::optional<TvoUVE_Usuario> usuario = login_VerificaUserDB(resposta.Nome.trimmed().toUpper());
    if (!usuario)
        return Avisar(TResultado::Permanecer, QStringLiteral("Alerta"), QStringLiteral("Usuário não configurado dentro do KORVANE"),
                      IDialogos::TIcone::Aviso);
    // The service's answer is checked like a password of the program's own.
    const QString recusa = login_UsuarioRecusado(nome, *usuario);
    if (!recusa.isEmpty())
        return Avisar(TResultado::Encerrar, login_Titulo, recusa);
    if (!login_PessoalLiberado(nome, *usuario))
        return Avisar(TResultado::Permanecer, login_Titulo, login_MensagemRH, IDialogos::TIcone::Aviso);
    return Concluir(*usuario);
}

TServicoLogin::TResultado TServicoLogin::SenhaErrada(const QString &nome, const TvoUVE_Usuario *usuario,
                                                     const QString &titulo, const QString &texto)
{
    // Counted under the account the typed name stands for, so that a user
    // who answers to two names (a support user by his bare name too) still
    // has seven tries in all; a name that is nobody's is counted as typed.
    const QString conta = usuario ? usuario->Nome() : nome;
    const int tentativa = login_SomarTentativa(conta);
    if (tentativa >= login_TentativaBloqueio) {
        // The block is the record now; lifted, the user starts again at 0.
        login_ZerarTentativas(conta);
        if (usuario)
            login_BloquearUsuario(*usuario);
        return Avisar(TResultado::Encerrar, login_Titulo,
                      QStringLiteral("Usuário Bloqueado, Acesso Negado. Entre em contato com o administrador "
                                     "do sistema"));
    }
    FMensagem = {titulo, texto, IDialogos::TIcone::Erro};
    if (tentativa >= login_TentativaUltima)
        FAviso = TAviso::UltimaTentativa;
    else if (tentativa >= login_TentativaDica)
        FAviso = TAviso::Dica;
    else
        FAviso = TAviso::Nenhum;
    return TResultado::SenhaErrada;
}

TServicoLogin::TResultado TServicoLogin::Concluir(const TvoUVE_Usuario &usuario)
{
    login_ZerarTentativas(usuario.Nome());
    login_PreencherInfo(usuario);
    if (Sessoes().IdSessao() != -1)
        Sessoes().close();
    Sessoes().open();
    Sessoes().cleanup();
    AuditarNoPrograma(QStringLiteral("Entrou no Sistema"));
    GravaUltimoAcessoUsr(usuario.Codigo_Usuario());
    FConfAcessos.Retorno = true;
    return TResultado::Entrou;
}
