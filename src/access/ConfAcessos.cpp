#include "ConfAcessos.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoAcessos.h"
#include "Criptografia.h"
#include "DM_Geral.h"
#include "FactoryUsuario.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesTexto.h"
#include "Info.h"

#include <algorithm>

namespace {

constexpr int TamanhoDireitos = 255;
constexpr int PosicaoSupervisorModulo = 200;
constexpr int PosicaoSupervisorSuite = 201;
// Positions of the administration module below this one are its own
// windows; the common tools of every module start here.
constexpr int PrimeiraFerramentaComum = 171;

constexpr int TamanhoModulo = 4;

const QString TituloAtencao = QStringLiteral("Atenção!");

// A rights row that must not be merged: its integrity value fails or it
// is blocked. Mensagem() is the text the clerk sees.
class EFalhaDireitos : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

struct TLinhaDireitos
{
    int Codigo = 0;
    QString Modulo;
    QString Acessos;
    QString Bloqueado;
    int CRC = 0;
};

// Every membership of the user in a group that has a row of the module
// must carry a valid integrity value.
void acesso_VerificarMembros(int usuario, const QString &modulo)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select c.codigo_grupo, c.codigo_usuario, c.crc from UVE_Acessos_Grupo a "
        "join UVE_Componentes_Grupo c on (c.Codigo_Grupo = a.Codigo) "
        "where (c.Codigo_Usuario = :USUARIO) and (a.Modulo = :MODULO)"));
    consulta.Vincular(QStringLiteral("USUARIO"), usuario);
    consulta.Vincular(QStringLiteral("MODULO"), modulo);
    consulta.Executar();
    while (consulta.Proximo()) {
        const QStringList valores = {consulta.Valor(0).toString(), consulta.Valor(1).toString()};
        if (!ChecarCRC(valores, consulta.Valor(2).toInt()))
            throw EFalhaDireitos(QStringLiteral(
                "Falha na Integridade das Informações no Grupo, Consulte o Administrador."));
    }
}

// The user's own row of the module and the rows of his groups, each
// checked before it may count.
QList<TLinhaDireitos> acesso_LerLinhas(int usuario, const QString &modulo)
{
    acesso_VerificarMembros(usuario, modulo);

    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select a.codigo, a.modulo, a.acessos, a.bloqueado, a.crc from UVE_Acessos_Grupo a "
        "join UVE_Componentes_Grupo c on (c.Codigo_Grupo = a.Codigo) "
        "where (c.Codigo_Usuario = :USUARIO) and (a.Modulo = :MODULO) "
        "union all "
        "select b.codigo, b.modulo, b.acessos, b.bloqueado, b.crc from UVE_Acessos_Usuario b "
        "where (b.Codigo = :USUARIO) and (b.Modulo = :MODULO)"));
    consulta.Vincular(QStringLiteral("USUARIO"), usuario);
    consulta.Vincular(QStringLiteral("MODULO"), modulo);
    consulta.Executar();

    QList<TLinhaDireitos> linhas;
    while (consulta.Proximo()) {
        TLinhaDireitos linha;
        linha.Codigo = consulta.Valor(0).toInt();
        linha.Modulo = consulta.Valor(1).toString();
        linha.Acessos = consulta.Valor(2).toString();
        linha.Bloqueado = consulta.Valor(3).toString();
        linha.CRC = consulta.Valor(4).toInt();
        const QStringList valores = {QString::number(linha.Codigo), linha.Modulo, linha.Acessos,
                                     linha.Bloqueado};
        if (!ChecarCRC(valores, linha.CRC))
            throw EFalhaDireitos(
                QStringLiteral("Falha na Integridade das Informações, Consulte o Administrador."));
        if (linha.Bloqueado == QLatin1String("S"))
            throw EFalhaDireitos(
                QStringLiteral("Acessos Módulo Bloqueado, Consulte o Administrador."));
        linhas.append(linha);
    }
    return linhas;
}

// A stored string as 255 digits: padded with "0", cut at 255.
QString acesso_Normalizado(const QString &acessos)
{
    return acessos.left(TamanhoDireitos).leftJustified(TamanhoDireitos, u'0');
}

// The highest digit of every row, position by position; a supervisor row
// counts "1" wherever it has no "9".
TConfAcessos::TDigitos acesso_Mesclar(const QList<TLinhaDireitos> &linhas, const QString &modulo)
{
    const int supervisor = modulo == ModuloAdministracao ? PosicaoSupervisorSuite : PosicaoSupervisorModulo;
    TConfAcessos::TDigitos digitos{};
    for (const TLinhaDireitos &linha : linhas) {
        QString s = acesso_Normalizado(linha.Acessos);
        if (s.at(supervisor - 1) == u'1') {
            for (QChar &c : s)
                if (c != u'9')
                    c = u'1';
        }
        for (int p = 1; p <= TamanhoDireitos; ++p) {
            const QChar c = s.at(p - 1);
            const int valor = c.isDigit() ? c.digitValue() : 0;
            digitos[p] = std::max(digitos[p], valor);
        }
    }
    return digitos;
}

// Suite supervisor: "1" at position 201 of the user's own administration
// row or of any of his groups' administration rows.
bool acesso_SupervisorDaSuite(const QList<TLinhaDireitos> &linhasAdministracao)
{
    return std::any_of(linhasAdministracao.begin(), linhasAdministracao.end(), [](const TLinhaDireitos &l) {
        return acesso_Normalizado(l.Acessos).at(PosicaoSupervisorSuite - 1) == u'1';
    });
}

QStringList acesso_LinhasConcedidas(const QString &modulo, const TConfAcessos::TDigitos &digitos)
{
    QStringList concedidas;
    for (const QString &linha : PREENCHERACESSO(modulo)) {
        bool ok = false;
        const int posicao = PegarTexto(linha, 1, u';').toInt(&ok);
        if (ok && posicao >= 1 && posicao <= TamanhoDireitos && digitos[posicao] == 1)
            concedidas.append(linha);
    }
    return concedidas;
}

// The granted catalogue lines of a user in a module: the module's own,
// then the common tools of the administration module. Raises
// EFalhaDireitos for a row that must not count.
QStringList acesso_ListaDoUsuario(int usuario, const QString &modulo, bool &supervisorDaSuite)
{
    const QString codigo = modulo.toUpper();
    const QList<TLinhaDireitos> linhasModulo = acesso_LerLinhas(usuario, codigo);
    const QList<TLinhaDireitos> linhasAdministracao =
        codigo == ModuloAdministracao ? linhasModulo : acesso_LerLinhas(usuario, ModuloAdministracao);

    TConfAcessos::TDigitos digitosModulo = acesso_Mesclar(linhasModulo, codigo);
    TConfAcessos::TDigitos digitosAdministracao = acesso_Mesclar(linhasAdministracao, ModuloAdministracao);
    supervisorDaSuite = acesso_SupervisorDaSuite(linhasAdministracao);
    if (supervisorDaSuite) {
        digitosModulo.fill(1);
        digitosAdministracao.fill(1);
    }
    if (codigo == ModuloAdministracao)
        return acesso_LinhasConcedidas(ModuloAdministracao, digitosAdministracao);

    for (int p = 1; p < PrimeiraFerramentaComum; ++p)
        digitosAdministracao[p] = 0;
    return acesso_LinhasConcedidas(codigo, digitosModulo)
        + acesso_LinhasConcedidas(ModuloAdministracao, digitosAdministracao);
}

bool acesso_ListaTemChave(const QStringList &lista, const QString &chave)
{
    const QString procurada = chave.trimmed().toUpper();
    return std::any_of(lista.begin(), lista.end(), [&](const QString &linha) {
        return PegarTexto(linha, 0, u';').trimmed().toUpper() == procurada;
    });
}

bool acesso_AlarmeDeFollowUp()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "SELECT USUARIO, ALARME FROM UVE_TAREFAS WHERE (USUARIO = :XCOD) AND (ALARME='S')"));
    consulta.Vincular(QStringLiteral("XCOD"), Info.Codigo_Usuario);
    consulta.Executar();
    return consulta.Proximo();
}

} // namespace

TConfAcessos::TConfAcessos(QObject *dono)
    : QObject(dono)
{
}

// ---- Login and loading

bool TConfAcessos::Login()
{
    Retorno = false;
    FAlarmeFollowUp = false;
    if (TFabrica<IJanelaLogin>::Registrada())
        Retorno = TFabrica<IJanelaLogin>::Criar()->Executar(*this);
    if (!Retorno)
        return false;

    Atualizar();
    if (FListaTx.isEmpty()) {
        Retorno = false;
        throw ERecusa(QStringLiteral("Acesso Negado!"), QStringLiteral("O usuário não tem acesso neste Módulo."));
    }
    FAlarmeFollowUp = acesso_AlarmeDeFollowUp();
    return Retorno;
}

void TConfAcessos::Atualizar()
{
    bool supervisorDaSuite = false;
    QStringList linhas;
    try {
        linhas = acesso_ListaDoUsuario(Info.Codigo_Usuario, Info.Modulo, supervisorDaSuite);
    } catch (const EFalhaDireitos &falha) {
        // Rights that cannot be trusted end the session before any of them
        // counts.
        Limpar();
        Info.SysAdmin = false;
        throw EEncerrarPrograma(falha.Mensagem(), TituloAtencao, IDialogos::TIcone::Aviso);
    }
    Info.SysAdmin = supervisorDaSuite;
    DefinirLista(linhas);
}

void TConfAcessos::Limpar()
{
    DefinirLista({});
}

void TConfAcessos::DefinirLista(const QStringList &linhas)
{
    FListaTx = linhas;
    FChaves.clear();
    for (const QString &linha : FListaTx)
        FChaves.insert(PegarTexto(linha, 0, u';').trimmed().toUpper());
}

// ---- Checks of the logged-in user

bool TConfAcessos::ConferirChave(const QString &xChave) const
{
    return FChaves.contains(xChave.trimmed().toUpper());
}

QString TConfAcessos::ConferirChaves(const QString &xChaves) const
{
    for (const QString &chave : xChaves.split(u';')) {
        if (!chave.trimmed().isEmpty() && ConferirChave(chave))
            return chave.trimmed();
    }
    return QString();
}

bool TConfAcessos::Conferir(const QString &xChaves) const
{
    return !ConferirChaves(xChaves).isEmpty();
}

bool TConfAcessos::Acesso(const QString &xChave, bool Condicao) const
{
    return ConferirChave(xChave) && Condicao;
}

// ---- Another user

bool TConfAcessos::AcessosUsuario(const QString &xChave, const QString &xNome, const QString &xModulo)
{
    const QString nome = xNome.trimmed().toUpper();
    if (nome.isEmpty() || nome.size() > MaximoNomeUsuario || xModulo.size() > TamanhoModulo)
        return false;

    TConsulta usuario(AliasPadrao);
    usuario.Preparar(QStringLiteral("SELECT U.CODIGO_USUARIO, U.INTRUSO FROM UVE_USUARIOS U WHERE U.NOME = :NOME"));
    usuario.Vincular(QStringLiteral("NOME"), nome);
    usuario.Executar();
    if (!usuario.Proximo() || usuario.Valor(1).toString() != QLatin1String("N"))
        return false;

    bool supervisorDaSuite = false;
    try {
        const QStringList lista = acesso_ListaDoUsuario(usuario.Valor(0).toInt(), xModulo, supervisorDaSuite);
        // The suite supervisor (stored right 201 of the administration
        // module) passes every key of every module, also keys of modules
        // whose catalogue this program does not carry (the person register's
        // "ROJ_..." keys) and administration keys outside the common tools.
        return supervisorDaSuite || acesso_ListaTemChave(lista, xChave);
    } catch (const EFalhaDireitos &) {
        return false;
    }
}

bool TConfAcessos::ConferirAcessoOutroModulo(const QString &xChave, const QString &xNome,
                                             const QString &xModulo)
{
    return AcessosUsuario(xChave, xNome, xModulo);
}

// ---- Catalogue and lines

void TConfAcessos::Exportar(QStringList &ObjLista, const QString &Modulo)
{
    ObjLista.append(PREENCHERACESSO(Modulo));
}

void TConfAcessos::AcessosDisponiveis()
{
    if (TFabrica<IJanelaAcessosDisponiveis>::Registrada())
        TFabrica<IJanelaAcessosDisponiveis>::Criar()->Executar(*this);
}

QString TConfAcessos::Chave(int iPosicao) const
{
    return PegarTexto(FListaTx.value(iPosicao), 0, u';').trimmed().left(255);
}

int TConfAcessos::Numero(int iPosicao) const
{
    const QString texto = PegarTexto(FListaTx.value(iPosicao), 1, u';');
    bool ok = false;
    const int numero = texto.toInt(&ok);
    if (!ok)
        throw EErroConversao(QStringLiteral("\"%1\" não é um número válido.").arg(texto));
    return numero;
}

QString TConfAcessos::Descricao(int iPosicao) const
{
    return PegarTexto(FListaTx.value(iPosicao), 2, u';').left(255);
}

TConfAcessos &ConfAcessos1()
{
    static TConfAcessos instancia;
    return instancia;
}

#include "moc_ConfAcessos.cpp"
