// Protest lots against the engine's own speed, on an embedded Firebird
// file, and on PostgreSQL too when KOLT_TEST_PG names a server, over the
// debt generator's set made property debts whose owners are their debtors,
// with complete delivery addresses:
//   - adicionar: the composer's condition that takes a tenth of the open debts (10,000 of 100,000) put
//     into a new lot, beside a bare prepared read of the same debts and a
//     bare execBatch insert of their lot rows;
//   - gerar: the text remittance file of that lot without attachments,
//     beside bare prepared reads of the lot's debts, debtors and delivery
//     addresses, the same 600-character lines built, and the lot's row,
//     the numbering lock and the audit line written in one transaction;
//   - gerar_com_anexos: the text file of a smaller lot with its attachments,
//     each debt's CDA and payment guide as PDFs written to a folder, timed
//     alone (the bare engine draws no PDF) and given in PDFs per second.
// Each starts from its own copy of the set.
//   build/bench/bench/kolt_bench_protesto [--verbose] [--filtro=TEXTO]
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset);
// KOLT_BENCH_PROTESTO how many a lot takes (a tenth of the debts when unset),
// KOLT_BENCH_PROTESTO_ANEXOS how many the lot with attachments takes (500
// when unset).

#include "AtualizaDivida.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ComparacaoBench.h"
#include "DevedoresEnderecoBench.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "FuncoesDB.h"
#include "GeradorDividas.h"
#include "GuiasBench.h"
#include "IndicesDesempenho.h"
#include "LoteExecucao.h"
#include "LotesProtesto.h"
#include "PassosKOLT.h"
#include "ProtestoBench.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

namespace {

constexpr quint32 bpro_Semente = 1;

int bpro_DividasDoLote()
{
    const int pedidas = qEnvironmentVariableIntValue("KOLT_BENCH_PROTESTO");
    return pedidas > 0 ? pedidas : std::max(1, DividasBench() / 10);
}

int bpro_DividasComAnexos()
{
    const int pedidas = qEnvironmentVariableIntValue("KOLT_BENCH_PROTESTO_ANEXOS");
    return pedidas > 0 ? pedidas : 500;
}

// The CDA and guide layouts of the attachments.
constexpr int bpro_LayoutCDA = 990101;
constexpr int bpro_LayoutGuia = 990102;

// The debts a lot may take, as the program chooses them.
const QString bpro_Livres =
    QStringLiteral("A.D029 = 0 and A.D019 is not null and A.D011 is not null and A.D016 = 'N' and A.D069 is null and "
                   "not exists (select 1 from KOLT_PROTESTO_DIVIDA XX where XX.ID_DIVIDA = A.D000)");

// The composer's condition that takes the first debts a lot may take: the
// ids up to the last of them.
QString bpro_Condicao(int dividas = bpro_DividasDoLote())
{
    const int ultima =
        ValorUnicoSQL(AliasPadrao,
                      QStringLiteral("select max(D000) from (select A.D000 from KOLT_LDIVIDA A where %1 order by A.D000 %2) X")
                          .arg(bpro_Livres, TDialeto::DaConexao(AliasPadrao).LimitaLinhas(dividas)),
                      {})
            .toInt();
    return QStringLiteral("(A.D000 <= %1)").arg(ultima);
}

std::function<void()> bpro_Adicionar()
{
    const QString condicao = bpro_Condicao();
    const int lote = TLotesProtesto::NovoLote(ParametrosProtestoBench());
    return [=] {
        if (TLotesProtesto::AdicionarDividas(lote, condicao, 0, false) != bpro_DividasDoLote())
            throw EKoltErro(QStringLiteral("o lote não recebeu as dívidas pedidas"));
    };
}

std::function<void()> bpro_AdicionarNua()
{
    const QString condicao = bpro_Condicao();
    const int lote = TLotesProtesto::NovoLote(ParametrosProtestoBench());
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    return [=]() mutable {
        db.transaction();
        TEscritaNua escrita(db);
        escrita.Trava(TravaDividasProtesto());
        QSqlQuery leitura(db);
        leitura.setForwardOnly(true);
        leitura.prepare(QStringLiteral("select A.D000, A.D011 from KOLT_LDIVIDA A where %1 and %2").arg(condicao, bpro_Livres));
        if (!leitura.exec())
            throw EKoltErro(leitura.lastError().text());
        QVariantList dividas, pessoas;
        while (leitura.next()) {
            dividas.append(leitura.value(0));
            pessoas.append(leitura.value(1));
        }
        const qsizetype n = dividas.size();
        const qint64 ultima = getGeneratorValor(QStringLiteral("KOLT_PROTESTO_DIVIDA_G01"), int(n));
        QVariantList chaves;
        for (qsizetype i = 0; i < n; ++i)
            chaves.append(ultima - n + 1 + i);
        escrita.Lote(QStringLiteral("insert into KOLT_PROTESTO_DIVIDA (ID_PROTESTO_DIVIDA, ID_PROTESTO, ID_DIVIDA, "
                                    "ID_PESSOA) values (?, ?, ?, ?)"),
                     {chaves, ColunaRepetida(lote, n), dividas, pessoas});
        if (!escrita.Erro().isEmpty())
            throw EKoltErro(escrita.Erro());
        db.commit();
    };
}

// A lot holding the debts the condition takes.
int bpro_LoteCheio()
{
    const int lote = TLotesProtesto::NovoLote(ParametrosProtestoBench());
    TLotesProtesto::AdicionarDividas(lote, bpro_Condicao(), 0, false);
    return lote;
}

std::function<void()> bpro_Gerar()
{
    const int lote = bpro_LoteCheio();
    return [=] {
        const TResultadoGeracaoProtesto r =
            TLotesProtesto::GerarArquivo(lote, ParametrosProtestoBench(), TOpcoesGeracaoProtesto(), nullptr);
        if (r.LoteErro != 0)
            throw EKoltErro(QStringLiteral("dívidas sem endereço no lote medido"));
    };
}

// A lot of the smaller size generated with its attachments: the guides'
// formulas and the two layouts are made outside the clock; the PDFs per
// second are printed after each run.
std::function<void()> bpro_GerarComAnexos()
{
    PrepararGuiasBench();
    GravarLayoutBench(bpro_LayoutCDA, 8, QStringLiteral("Certidão"), {QStringLiteral("ID_DIVIDA")});
    GravarLayoutBench(bpro_LayoutGuia, 8, QStringLiteral("Guia"), {QStringLiteral("VALOR")});
    TParametrosProtesto parametros = ParametrosProtestoBench();
    parametros.GerarArquivos = true;
    parametros.LayoutCDA = bpro_LayoutCDA;
    parametros.LayoutGuia = bpro_LayoutGuia;
    const int lote = TLotesProtesto::NovoLote(parametros);
    TLotesProtesto::AdicionarDividas(lote, bpro_Condicao(bpro_DividasComAnexos()), 0, false);
    return [=] {
        QTemporaryDir pasta;
        TOpcoesGeracaoProtesto opcoes;
        opcoes.VencimentoGuia = QDate::currentDate().addDays(30);
        opcoes.Pasta = pasta.path();
        QElapsedTimer relogio;
        relogio.start();
        const TResultadoGeracaoProtesto r = TLotesProtesto::GerarArquivo(lote, parametros, opcoes, nullptr);
        const double segundos = relogio.nsecsElapsed() / 1e9;
        if (r.LoteErro != 0 || !r.FalhasGuias.isEmpty())
            throw EKoltErro(QStringLiteral("dívidas sem endereço ou sem guia no lote medido"));
        const qsizetype pdfs = QDir(pasta.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).size();
        std::printf("gerar_com_anexos: %lld PDFs de %d dívidas em %.1f s: %.1f PDFs por segundo\n",
                    static_cast<long long>(pdfs), bpro_DividasComAnexos(), segundos, pdfs / segundos);
    };
}

// A field of a bare record: the text cut and padded to its width.
void bpro_Campo(QString &linha, const QVariant &valor, int largura)
{
    linha += valor.toString().trimmed().left(largura).leftJustified(largura, QLatin1Char(' '));
}

std::function<void()> bpro_GerarNua()
{
    const int lote = bpro_LoteCheio();
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    return [=]() mutable {
        db.transaction();
        TEscritaNua escrita(db);
        escrita.Trava(TravaDaNumeracao(QStringLiteral("KOLT_PROTESTO"), QStringLiteral("ID_SEQUENCIA")));
        QSqlQuery leitura(db);
        leitura.setForwardOnly(true);
        leitura.exec(QStringLiteral("select coalesce(max(ID_SEQUENCIA), 0) + 1 from KOLT_PROTESTO"));
        leitura.next();
        const int sequencia = leitura.value(0).toInt();
        leitura.exec(QStringLiteral("select C.NOME, C.CGC, C.ENDERECO, C.CEP, M.NOME_MUNICIPIO, M.UF from UVE_CLIENTES C "
                                    "left join UVE_MUNICIPIOS M on (M.CODIGO_MUNICIPIO = C.CODIGO_MUNICIPIO)"));
        QVariantList sacador;
        if (leitura.next())
            for (int i = 0; i < 6; ++i)
                sacador.append(leitura.value(i));
        QSqlQuery dividas(db);
        dividas.setForwardOnly(true);
        dividas.prepare(QStringLiteral(
            "select P.ID_DIVIDA, L.D001, L.D019, L.D056, L.D014, L.D010, PE.NOME_RAZAO, PE.ID_TP_ENTIDADE, J.CNPJ, F.CPF "
            "from KOLT_PROTESTO_DIVIDA P join KOLT_LDIVIDA L on (L.D000 = P.ID_DIVIDA) "
            "left join ROJ_PESSOA PE on (PE.ID_PESSOA = P.ID_PESSOA) "
            "left join ROJ_PESSOA_JURIDICA J on (J.ID_PESSOA_JURIDICA = PE.ID_PESSOA) "
            "left join ROJ_PESSOA_FISICA F on (F.ID_PESSOA_FISICA = PE.ID_PESSOA) "
            "where P.ID_PROTESTO = ? order by P.ID_DIVIDA"));
        dividas.addBindValue(lote);
        if (!dividas.exec())
            throw EKoltErro(dividas.lastError().text());
        QList<QVariantList> linhas;
        while (dividas.next()) {
            QVariantList linha;
            for (int i = 0; i < 10; ++i)
                linha.append(dividas.value(i));
            linhas.append(linha);
        }
        QSqlQuery endereco(db);
        endereco.setForwardOnly(true);
        endereco.prepare(QStringLiteral("select K.ENDERECO_ENTREGA, K.NUMERO_ENTREGA, K.COMPLEMENTO_ENTREGA, "
                                        "K.CEP_ENTREGA, K.CIDADE_ENTREGA, K.ESTADO_ENTREGA, K.BAIRRO_ENTREGA from "
                                        "PROC_KOLT_ENDERECOS(cast(? as char(20)), cast(? as char(4))) K"));
        // The header, a 600-character line a debt, the trailer.
        QString arquivo = QString(600, QLatin1Char('0'));
        for (const QVariantList &linha : std::as_const(linhas)) {
            endereco.addBindValue(linha.at(2));
            endereco.addBindValue(linha.at(1));
            if (!endereco.exec())
                throw EKoltErro(endereco.lastError().text());
            QString registro;
            registro.reserve(602);
            registro += QStringLiteral("\n1");
            for (const QVariant &campo : sacador)
                bpro_Campo(registro, campo, 45);
            for (int i = 3; i < 10; ++i)
                bpro_Campo(registro, linha.at(i), 15);
            if (endereco.next())
                for (int i = 0; i < 7; ++i)
                    bpro_Campo(registro, endereco.value(i), 20);
            arquivo += registro.leftJustified(602, QLatin1Char(' '));
        }
        arquivo += QStringLiteral("\n") + QString(600, QLatin1Char('9'));
        QSqlQuery remessas(db);
        remessas.prepare(QStringLiteral("select count(*) from KOLT_PROTESTO where NOME_ARQUIVO like ?"));
        remessas.addBindValue(QStringLiteral("B999%"));
        remessas.exec();
        remessas.next();
        const QDateTime agora = QDateTime::currentDateTime();
        escrita.Lote(QStringLiteral("update KOLT_PROTESTO set ID_SEQUENCIA = ?, ID_USUARIO = ?, DATA = ?, ARQUIVO = ?, "
                                    "TP_LOTE = ?, NOME_ARQUIVO = ? where ID_PROTESTO = ?"),
                     {{sequencia}, {1}, {QDateTime(agora.date(), QTime(0, 0))}, {arquivo}, {1},
                      {QStringLiteral("B999%1.%2").arg(remessas.value(0).toInt() + 1).arg(sequencia)}, {lote}});
        escrita.Auditoria(ChavesNuas(QStringLiteral("UVE_AUDITORIA"), 1), QStringLiteral("Gerou arquivo"), agora);
        if (!escrita.Erro().isEmpty())
            throw EKoltErro(escrita.Erro());
        db.commit();
    };
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TFabrica<IAtualizaDivida>::Registrar([] { return std::make_unique<TAtualizaDivida>(); });
    return ExecutarComparacaoBench(argc, argv, TOpcoesGerador{0, bpro_Semente, false},
                                   QStringLiteral("kolt_bench_protesto"),
                                   {{"adicionar", bpro_Adicionar, bpro_AdicionarNua},
                                    {"gerar", bpro_Gerar, bpro_GerarNua},
                                    {"gerar_com_anexos", bpro_GerarComAnexos, {}}},
                                   [] { PrepararProtestoBench(false); });
}
