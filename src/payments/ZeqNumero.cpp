#include "ZeqNumero.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ConexaoThread.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "Info.h"
#include "MathParser.h"
#include "ObjetosZeqNumero.h"
#include "ParserRegFunc.h"
#include "Valor.h"

#include <QVariant>

namespace {

const QString zeqnum_SQLBusca = QStringLiteral(
    "Select Numero from ZEQ_Numero where Sequencia=:Seq and Modulo=:Modulo and Ref_Parcela=:Parcela");
const QString zeqnum_SQLInsercao = QStringLiteral(
    "Insert into ZEQ_Numero (Sequencia, Numero, Modulo, Ref_Parcela) Values (:Seq, :Num, :Modulo, :Parcela)");

// A statement that may fail on its own without spoiling the caller's
// transaction: inside a savepoint where a refused statement would leave
// the transaction unusable (PostgreSQL); as it is elsewhere, where a
// refusal leaves the transaction as it was and the savepoint would only
// cost.
template <typename F>
auto zeqnum_Isolado(F &&funcao)
{
    const bool pontoSalvamento =
        TransacaoAberta(AliasPadrao) && TDialeto::DaConexao(AliasPadrao).ErroAbortaTransacao();
    if (!pontoSalvamento)
        return funcao();
    TTransacao unidade(AliasPadrao);
    auto resultado = funcao();
    unidade.Confirmar();
    return resultado;
}

QVariant zeqnum_Buscar(int sequencia, const QString &modulo, int parcela)
{
    TConsulta busca(AliasPadrao);
    busca.Preparar(zeqnum_SQLBusca);
    busca.Vincular(QStringLiteral("Seq"), sequencia);
    busca.Vincular(QStringLiteral("Modulo"), modulo);
    busca.Vincular(QStringLiteral("Parcela"), parcela);
    return busca.ValorUnico();
}

int zeqnum_Sortear(const QString &gerador)
{
    return zeqnum_Isolado([&] { return int(getGeneratorValorRx(gerador, 1)); });
}

// Inserts the number; false when the key refuses it (the number is
// taken), any other failure thrown.
bool zeqnum_Inserir(int sequencia, int numero, const QString &modulo, int parcela)
{
    try {
        return zeqnum_Isolado([&] {
            TConsulta insercao(AliasPadrao);
            insercao.Preparar(zeqnum_SQLInsercao);
            insercao.Vincular(QStringLiteral("Seq"), sequencia);
            insercao.Vincular(QStringLiteral("Num"), numero);
            insercao.Vincular(QStringLiteral("Modulo"), modulo);
            insercao.Vincular(QStringLiteral("Parcela"), parcela);
            insercao.Executar();
            return true;
        });
    } catch (const EBancoDados &erro) {
        if (erro.Tipo() != EBancoDados::TTipo::Duplicado)
            throw;
        return false;
    }
}

} // namespace

int ZeqNumero::PegarNumero(int Sequencia, const QString &Modulo, int Parcela)
{
    const QVariant existente = zeqnum_Buscar(Sequencia, Modulo, Parcela);
    if (!ValorNulo(existente))
        return existente.toInt();

    const QString gerador = NomeGeradorZeqNumero(Sequencia);
    int numero = 0;
    try {
        numero = zeqnum_Sortear(gerador);
    } catch (const EBancoDados &) {
        if (ExisteGenerator(AliasPadrao, gerador))
            throw;
        UpdateDB(Sequencia);
        numero = zeqnum_Sortear(gerador);
    }
    if (zeqnum_Inserir(Sequencia, numero, Modulo, Parcela))
        return numero;

    // Taken: the highest number of the sequence + 1 (the trigger moves the
    // generator up to it). A second refusal reaches the caller.
    int proximo = ProximoNumeroMacro(AliasPadrao, QStringLiteral("ZEQ_NUMERO"), QStringLiteral("NUMERO"),
                                     QStringLiteral("SEQUENCIA=%1").arg(Sequencia));
    if (proximo == numero)
        ++proximo;
    TConsulta insercao(AliasPadrao);
    insercao.Preparar(zeqnum_SQLInsercao);
    insercao.Vincular(QStringLiteral("Seq"), Sequencia);
    insercao.Vincular(QStringLiteral("Num"), proximo);
    insercao.Vincular(QStringLiteral("Modulo"), Modulo);
    insercao.Vincular(QStringLiteral("Parcela"), Parcela);
    insercao.Executar();
    return proximo;
}

// With a transaction open on the main connection: a server that runs DDL
// inside it does so there (a new object is seen by its own transaction at
// once, and goes with it when the unit is undone); Firebird, which uses a
// new object only once committed, commits it on a connection of its own.
void ZeqNumero::UpdateDB(int Sequencia)
{
    if (!TransacaoAberta(AliasPadrao) || TDialeto::DaConexao(AliasPadrao).DDLEmTransacao()) {
        CriarObjetosZeqNumero(AliasPadrao, Sequencia);
        return;
    }
    const QString conexao = QStringLiteral("ZeqNumero_UpdateDB");
    const TConexaoThread propria(conexao);
    CriarObjetosZeqNumero(conexao, Sequencia);
}

int Pegar_Numero_Sequencia(int Sequencia, int Parcela, const QString &Modulo)
{
    return ZeqNumero::PegarNumero(Sequencia, Modulo.isEmpty() ? Info.Modulo : Modulo, Parcela);
}

namespace {

int zeqnum_SequenciaConvenio(int convenio)
{
    TConsulta consulta(AliasPadrao);
    const TDialeto dialeto = TDialeto::DaConexao(consulta.Conexao());
    consulta.Preparar(QStringLiteral("select sequencia from fyq_convenios where convenio = %1")
                          .arg(dialeto.TextoVinculado(QStringLiteral(":CONVENIO"), 20)));
    consulta.Vincular(QStringLiteral("CONVENIO"), QString::number(convenio));
    consulta.Executar();
    return consulta.Proximo() ? consulta.Valor(0).toInt() : 0;
}

} // namespace

// The covenant is read at every call (its prepared statement is kept by
// the connection): a remembered covenant would outlive a change of its row.
int Pegar_Numero_Sequencia_Convenio(int Convenio, int Parcela, const QString &Modulo)
{
    return Pegar_Numero_Sequencia(zeqnum_SequenciaConvenio(Convenio), Parcela, Modulo);
}

namespace {

QString zeqnum_ModuloArgumento(const TArgumentos &argumentos)
{
    return argumentos.Quantidade() >= 3 ? argumentos[2].ParaTexto().trimmed() : QString();
}

} // namespace

void _Pegar_Numero_Sequencia(TMathParser &, const TArgumentos &argumentos, TValor &resultado)
{
    resultado = TValor::Inteiro(Pegar_Numero_Sequencia(argumentos[0].ParaInteiro(), argumentos[1].ParaInteiro(),
                                                       zeqnum_ModuloArgumento(argumentos)));
}

void _Pegar_Numero_Sequencia_Convenio(TMathParser &, const TArgumentos &argumentos, TValor &resultado)
{
    resultado = TValor::Inteiro(Pegar_Numero_Sequencia_Convenio(
        argumentos[0].ParaInteiro(), argumentos[1].ParaInteiro(), zeqnum_ModuloArgumento(argumentos)));
}

void RegistrarFuncoesZeqNumero()
{
    static bool registradas = false;
    if (registradas)
        return;
    registradas = true;
    ParserRegFunction(QStringLiteral("Pegar_Numero_Sequencia"), _Pegar_Numero_Sequencia);
    ParserRegFunction(QStringLiteral("Pegar_Numero_Sequencia_Convenio"), _Pegar_Numero_Sequencia_Convenio);
}
