// A remittance run against the engine's own speed, on an embedded Firebird
// file, and on PostgreSQL too when KOLT_TEST_PG names a server: a layout of
// ten steps (one header step, one detail line of eight steps, one trailer
// step) over every debt of the generator's set (kept as a template between
// runs); the debts with agreement carnês give a line per instalment, the
// rest are logged as not computed. Beside it the bare baseline: the bare
// read of every debt (prepared, forward only), the detail query of its
// carnês and instalments prepared once and run per debt, a line built per
// instalment with the same fields, the lines written to a file, and the
// layout's sequence stored (with the lock's row on Firebird), the rows the
// run writes. Each starts from its own copy of the generated database,
// program and bare runs alternating as ComparacaoBench.h runs them.
//   build/bench/bench/kolt_bench_remessa [--verbose] [--filtro=TEXTO]
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "Banco.h"
#include "BancoSQL.h"
#include "Calculo.h"
#include "ComparacaoBench.h"
#include "FontesRemessa.h"
#include "FuncoesArquivos.h"
#include "GeracaoRemessa.h"
#include "GeradorDividas.h"
#include "Info.h"
#include "LayoutsRemessa.h"
#include "MotorRemessa.h"
#include "Win1252.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr quint32 brem_Semente = 1;
int brem_Linhas = 0;
int brem_LinhasNua = 0;
qint64 brem_Nanos = 0;

struct brem_Passo
{
    const char *Codigo;
    int Passo;
    const char *Resulta;
    const char *Expressao;
};

// The layout: a header, a detail line of eight steps, a trailer.
const brem_Passo brem_Passos[] = {
    {"AC0001", 5, "T_Saida", "'0REMESSA' + StrZero(NSA; 6)"},
    {"DT0001", 5, "T_QTD", "T_QTD + 1"},
    {"DT0001", 10, "T_TOTAL", "T_TOTAL + CA_VALOR"},
    {"DT0001", 15, "T_DIVIDA", "StrZero(DA_D000; 10)"},
    {"DT0001", 20, "T_PARCELA", "StrZero(CA_PARCELA; 3)"},
    {"DT0001", 25, "T_VALOR", "StrZero(CA_VALOR * 100; 13)"},
    {"DT0001", 30, "T_AVISO", "StrZero(CA_REFERENCIAL_CARNE; 10)"},
    {"DT0001", 35, "T_CARNE", "StrZero(CA_REFERENCIAL; 10)"},
    {"DT0001", 40, "T_Saida", "'1' + T_DIVIDA + T_CARNE + T_AVISO + T_PARCELA + T_VALOR"},
    {"AR0001", 5, "T_Saida", "'9' + StrZero(T_QTD; 8) + StrZero(T_TOTAL * 100; 15)"},
};

void brem_Preparar()
{
    CriarTravasBench();
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_ARQUIVO_REMESSA (MODULO, NUM_CONVENIO, NOME_CONVENIO, NOME_ARQUIVO, CABECALHOS, "
                               "DETALHES, RODAPES, TIPO_ARQUIVO, ORDEM_CLASSIFICACAO, TIPO_CLASSIFICACAO) "
                               "values ('KOLT', 1, 'BANCO', 'REM', 1, 1, 1, 0, 'D000', 0)"),
                {});
    int referencial = 0;
    for (const brem_Passo &p : brem_Passos) {
        const QString resulta = QString::fromLatin1(p.Resulta);
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_ARQUIVO_REMESSA_ITENS (REFERENCIAL, CODIGO_ARQUIVO, CODIGO_ITEM, PASSO, "
                                   "RESULTA, EXPRESSAO, PARAMETRO, DECIMAIS, TIPO, ORDEM) "
                                   "values (:REF, 1, :COD, :PASSO, :RES, :EXP, 'N', 0, :TIPO, :ORDEM)"),
                    {{QStringLiteral("REF"), ++referencial},
                     {QStringLiteral("COD"), QString::fromLatin1(p.Codigo)},
                     {QStringLiteral("PASSO"), p.Passo},
                     {QStringLiteral("RES"), resulta},
                     {QStringLiteral("EXP"), QString::fromLatin1(p.Expressao)},
                     {QStringLiteral("TIPO"), resulta == QLatin1String("T_Saida") ? 1 : 0},
                     {QStringLiteral("ORDEM"), OrdemSecaoRemessa(QString::fromLatin1(p.Codigo))}});
    }
}

QString brem_Arquivo(const char *nome)
{
    static QTemporaryDir pasta;
    return QDir(pasta.path()).filePath(QString::fromLatin1(nome));
}

TLadoBench brem_Programa()
{
    return [] {
        return std::function<void()>([] {
            QElapsedTimer relogio;
            relogio.start();
            CalculoInicia();
            {
                TMotorRemessa motor;
                TGeracaoRemessa geracao(motor, nullptr);
                TOpcoesGeracaoRemessa opcoes;
                opcoes.Arquivo = brem_Arquivo("programa.rem");
                opcoes.PastaLog = brem_Arquivo("log");
                const TResultadoGeracaoRemessa r = geracao.Gerar(1, {}, opcoes);
                if (!r.Concluida())
                    throw EKoltErro(r.Mensagem);
                brem_Linhas = r.Gravados;
            }
            CalculoFinaliza();
            brem_Nanos = relogio.nsecsElapsed();
        });
    };
}

QString brem_Zeros(double valor, int digitos)
{
    return QStringLiteral("%1").arg(qint64(std::llround(valor)), digitos, 10, QLatin1Char('0'));
}

TLadoBench brem_Nua()
{
    return [] {
        return std::function<void()>([] {
            TTransacao transacao(AliasPadrao);
            if (!ComparacaoBench::Postgres())
                ExecutarSQL(AliasPadrao, QStringLiteral("insert into UVE_TRAVAS (NOME) values ('REMESSA:1')"), {});
            TConsulta principal(AliasPadrao);
            principal.Preparar(QStringLiteral("select D000 from KOLT_LDIVIDA where (0=0) order by D000"));
            principal.Executar();
            TConsulta detalhe(AliasPadrao);
            detalhe.Preparar(SQLDetalheRemessa(FonteRemessa(0), QString()));
            QStringList linhas{QStringLiteral("0REMESSA000001")};
            QStringList naoCalculados;
            int quantidade = 0;
            double total = 0;
            while (principal.Proximo()) {
                const qint64 divida = principal.Valor(0).toLongLong();
                detalhe.Vincular(QStringLiteral("REFERENCIAL"), divida);
                detalhe.Executar();
                bool vazio = true;
                while (detalhe.Proximo()) {
                    vazio = false;
                    const double valor = detalhe.Valor(QStringLiteral("VALOR")).toDouble();
                    ++quantidade;
                    total += valor;
                    linhas.append(QStringLiteral("1") + brem_Zeros(divida, 10)
                                  + brem_Zeros(detalhe.Valor(QStringLiteral("REFERENCIAL")).toDouble(), 10)
                                  + brem_Zeros(detalhe.Valor(QStringLiteral("REFERENCIAL_CARNE")).toDouble(), 10)
                                  + brem_Zeros(detalhe.Valor(QStringLiteral("PARCELA")).toDouble(), 3)
                                  + brem_Zeros(valor * 100, 13));
                }
                if (vazio)
                    naoCalculados.append(QStringLiteral("Referencial: %1").arg(divida));
            }
            brem_LinhasNua = quantidade;
            linhas.append(QStringLiteral("9") + brem_Zeros(quantidade, 8) + brem_Zeros(total * 100, 15));
            ExecutarSQL(AliasPadrao, QStringLiteral("update UVE_ARQUIVO_REMESSA set NSA = 1 where NUM_CONVENIO = 1"), {});
            transacao.Confirmar();
            QByteArray conteudo;
            for (const QString &linha : linhas)
                conteudo += ParaWin1252(linha) + "\r\n";
            GravarArquivoInteiro(brem_Arquivo("nua.rem"), conteudo);
            QByteArray log;
            for (const QString &linha : naoCalculados)
                log += ParaWin1252(linha) + "\r\n";
            GravarArquivoInteiro(brem_Arquivo("nua.txt"), log);
        });
    };
}

} // namespace

int main(int argc, char **argv)
{
    const int resultado = ExecutarComparacaoBench(
        argc, argv, TOpcoesGerador{0, brem_Semente, false}, QStringLiteral("kolt_bench_remessa"),
        {{"remessa de 10 passos", brem_Programa(), brem_Nua()}}, brem_Preparar);
    if (brem_Nanos > 0)
        std::printf("== última geração do programa: %d linhas de detalhe (a nua: %d), %.0f linhas por segundo\n",
                    brem_Linhas, brem_LinhasNua, brem_Linhas / (double(brem_Nanos) / 1e9));
    return resultado;
}
