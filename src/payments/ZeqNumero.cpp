#include "ZeqNumero.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ConexaoThread.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "Info.h"
#include "LoteSQL.h"
#include "MathParser.h"
#include "ObjetosZeqNumero.h"
#include "ParserRegFunc.h"
#include "Valor.h"

#include <QVariant>

#include <algorithm>

namespace {

const QString zeqnum_SQLBusca = QStringLiteral(
    "Select Numero from ZEQ_Numero where Sequencia=:Seq and Modulo=:Modulo and Ref_Parcela=:Parcela");
const QString zeqnum_SQLInsercao = QStringLiteral(
    "Insert into ZEQ_Numero (Sequencia, Numero, Modulo, Ref_Parcela) Values (:Seq, :Num, :Modulo, :Parcela)");

QVariant zeqnum_Buscar(int sequencia, const QString &modulo, int parcela)
{
    TConsulta busca(AliasPadrao);
    busca.Preparar(zeqnum_SQLBusca);
    busca.Vincular(QStringLiteral("Seq"), sequencia);
    busca.Vincular(QStringLiteral("Modulo"), modulo);
    busca.Vincular(QStringLiteral("Parcela"), parcela);
    return busca.ValorUnico();
}

void zeqnum_Inserir(int sequencia, int numero, const QString &modulo, int parcela)
{
    TConsulta insercao(AliasPadrao);
    insercao.Preparar(zeqnum_SQLInsercao);
    insercao.Vincular(QStringLiteral("Seq"), sequencia);
    insercao.Vincular(QStringLiteral("Num"), numero);
    insercao.Vincular(QStringLiteral("Modulo"), modulo);
    insercao.Vincular(QStringLiteral("Parcela"), parcela);
    insercao.Executar();
}

// Numbers drawn from the generator in one statement, one per row of a
// counter; in ascending order, as draws one after another give them.
// Firebird stops a recursion at 1,024 levels: more are drawn in slices.
constexpr int zeqnum_SorteiosPorSentenca = 1000;

QList<int> zeqnum_Sortear(const QString &gerador, qsizetype quantos)
{
    const TDialeto dialeto = TDialeto::DaConexao(AliasPadrao);
    TConsulta sorteio(AliasPadrao);
    sorteio.Preparar(QStringLiteral("with recursive CONTADOR (I) as (%1 union all select I + 1 from CONTADOR "
                                    "where I < :QUANTOS) select $$gen_id(%2, 1)$$ from CONTADOR")
                         .arg(dialeto.SelectSemTabela(QStringLiteral("1")), NomeSQL(gerador)));
    QList<int> numeros;
    for (qsizetype feitos = 0; feitos < quantos; feitos += zeqnum_SorteiosPorSentenca) {
        sorteio.Vincular(QStringLiteral("QUANTOS"), int(qMin<qsizetype>(zeqnum_SorteiosPorSentenca, quantos - feitos)));
        sorteio.Executar();
        while (sorteio.Proximo())
            numeros.append(int(sorteio.Valor(0).toLongLong()));
    }
    std::sort(numeros.begin(), numeros.end());
    return numeros;
}

// A number drawn from the generator and inserted, in one isolated unit; a
// failure leaves Sorteado telling whether the draw got through (the
// insertion was refused) or not (the draw failed).
struct zeqnum_Tentativa
{
    bool Sorteado = false;
    int Numero = 0;

    void Executar(const QString &gerador, int sequencia, const QString &modulo, int parcela)
    {
        Sorteado = false;
        // The insert may meet a number already taken: that refusal must
        // leave the caller's unit usable.
        ExecutarIsolado(AliasPadrao, [&] {
            Numero = int(getGeneratorValorRx(gerador, 1));
            Sorteado = true;
            zeqnum_Inserir(sequencia, Numero, modulo, parcela);
        });
    }
};

} // namespace

int ZeqNumero::PegarNumero(int Sequencia, const QString &Modulo, int Parcela)
{
    const QVariant existente = zeqnum_Buscar(Sequencia, Modulo, Parcela);
    if (!ValorNulo(existente))
        return existente.toInt();
    return NovoNumero(Sequencia, Modulo, Parcela);
}

int ZeqNumero::NovoNumero(int Sequencia, const QString &Modulo, int Parcela)
{
    // A failed draw is a missing generator when the catalogue lacks it: it
    // is made and the draw tried once more. A refused insertion of a drawn
    // number is a taken number when the key refused it.
    const QString gerador = NomeGeradorZeqNumero(Sequencia);
    zeqnum_Tentativa tentativa;
    try {
        tentativa.Executar(gerador, Sequencia, Modulo, Parcela);
        return tentativa.Numero;
    } catch (const EBancoDados &erro) {
        if (tentativa.Sorteado && erro.Tipo() != EBancoDados::TTipo::Duplicado)
            throw;
        if (!tentativa.Sorteado) {
            if (ExisteGenerator(AliasPadrao, gerador))
                throw;
            UpdateDB(Sequencia);
            try {
                tentativa.Executar(gerador, Sequencia, Modulo, Parcela);
                return tentativa.Numero;
            } catch (const EBancoDados &segundo) {
                if (!tentativa.Sorteado || segundo.Tipo() != EBancoDados::TTipo::Duplicado)
                    throw;
            }
        }
    }

    // Taken: the highest number of the sequence + 1 (the trigger moves the
    // generator up to it). A second refusal reaches the caller.
    int proximo = ProximoNumeroMacro(AliasPadrao, QStringLiteral("ZEQ_NUMERO"), QStringLiteral("NUMERO"),
                                     QStringLiteral("SEQUENCIA=%1").arg(Sequencia));
    if (proximo == tentativa.Numero)
        ++proximo;
    zeqnum_Inserir(Sequencia, proximo, Modulo, Parcela);
    return proximo;
}

void ZeqNumero::NovosNumeros(int Sequencia, const QString &Modulo, const QList<int> &Parcelas)
{
    if (Parcelas.size() > 1) {
        try {
            TTransacao juntos(AliasPadrao);
            const QList<int> numeros = zeqnum_Sortear(NomeGeradorZeqNumero(Sequencia), Parcelas.size());
            if (numeros.size() != Parcelas.size())
                throw EKoltErro(QStringLiteral("O gerador da sequência %1 não deu os números pedidos.").arg(Sequencia));
            TLoteSQL insercao(AliasPadrao, zeqnum_SQLInsercao);
            for (qsizetype i = 0; i < Parcelas.size(); ++i) {
                insercao.Vincular(QStringLiteral("Seq"), Sequencia);
                insercao.Vincular(QStringLiteral("Num"), numeros.at(i));
                insercao.Vincular(QStringLiteral("Modulo"), Modulo);
                insercao.Vincular(QStringLiteral("Parcela"), Parcelas.at(i));
                insercao.AdicionarLinha();
            }
            insercao.Executar();
            juntos.Confirmar();
            return;
        } catch (const EBancoDados &erro) {
            // The road below meets the refusal again, and answers it or
            // says it as it always has; a lost connection would only fail
            // there once more.
            if (erro.Tipo() == EBancoDados::TTipo::ConexaoPerdida)
                throw;
        }
    }
    for (const int parcela : Parcelas)
        NovoNumero(Sequencia, Modulo, parcela);
}

// The sequence's objects are made where the caller's open unit can use
// them at once.
void ZeqNumero::UpdateDB(int Sequencia)
{
    ExecutarDefinicao(AliasPadrao, QStringLiteral("ZeqNumero_UpdateDB"),
                      [Sequencia](const QString &conexao) { CriarObjetosZeqNumero(conexao, Sequencia); });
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

