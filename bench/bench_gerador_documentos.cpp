// The document generator over the generator's debts, on an embedded
// Firebird file, and on PostgreSQL too when KOLT_TEST_PG names a server.
// The debt table is the module's one table for documents, with a data
// dictionary of its own: ten columns, three of them coded in descriptive
// tables, a date and two amounts under masks. A one-page template shows the
// ten columns' displayed values.
//   - the print data set read and the ten displayed values of every row, as
//     the merge asks for them, against the bare engine's prepared read of
//     the same rows and columns (every column, as the print data set holds
//     them), the descriptive tables read once;
//   - the merge of every row's document, timed alone, in documents per
//     second;
//   - the export of every row to ".txt", timed alone, in documents per
//     second.
// The debts: KOLT_BENCH_DIVIDAS (100,000 when unset).
//   build/bench/bench/kolt_bench_gerador_documentos [--verbose] [--filtro=TEXTO]

#include "Banco.h"
#include "BancoSQL.h"
#include "ComparacaoBench.h"
#include "ConjuntoDados.h"
#include "ExportacaoDocumento.h"
#include "Fabricas.h"
#include "GeradorDividas.h"
#include "MathParser.h"
#include "MesclagemDocumento.h"
#include "ModelosGerador.h"
#include "ValoresExibidos.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// Handed to the generator's options in main; being fixed, it asks for the same debts on every
// execution, so that the figures of two executions can be compared.
constexpr quint32 bgd_Semente = 1;
// The name serves as the document table, as the dictionary's key and as the table of the displayed
// values. The count in bgd_Dividas and the bare read spell it out in their own SQL, so a change
// here has to reach those two texts as well.
const QString bgd_Tabela = QStringLiteral("KOLT_LDIVIDA");
// Both sides of the read, the template and the dictionary rows depend on these names: a column
// added here needs its line in the list of fields of bgd_Preparar, and an entry in bgd_Descritivas
// if it is coded.
const QStringList bgd_Colunas{QStringLiteral("D000"), QStringLiteral("D001"), QStringLiteral("D004"),
                              QStringLiteral("D006"), QStringLiteral("D009"), QStringLiteral("D010"),
                              QStringLiteral("D016"), QStringLiteral("D019"), QStringLiteral("D020"),
                              QStringLiteral("D029")};
// The descriptive tables of the coded columns.
const QHash<QString, int> bgd_Descritivas{
    {QStringLiteral("D001"), 9101}, {QStringLiteral("D016"), 9102}, {QStringLiteral("D029"), 9103}};

// One run's result: how many documents came out and the nanoseconds they took. Nanos stays zero
// until a run has finished its work, which is how bgd_Relatar knows that there is nothing to
// print.
struct TMedidaDocumentos
{
    int Documentos = 0;
    qint64 Nanos = 0;
};
// Each run of the merge overwrites this measure, and each run of the export the next one, so main
// finds the last run's figures after the comparison ends.
TMedidaDocumentos bgd_Mesclagem;
TMedidaDocumentos bgd_Exportacao;

// The module's one table for documents.
class TTabelasBench : public ITabelasDocumento
{
public:
    // The module asked for is ignored: whichever it is, the debt table is the one listed, so the
    // first table taken by bgd_AbrirImpressao is this one.
    QStringList TabelasDoModulo(const QString &) const override { return {bgd_Tabela}; }
    QString TabelaSemDicionario(const QString &) const override { return QString(); }
};

// Adds one active key with its description to a descriptive table. The id must lie within the
// range that bgd_Preparar deletes, or a second preparation of the same database would insert the
// key again.
void bgd_Descritiva(int id, const QString &chave, const QString &descricao)
{
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_TABELAS_DESCRITIVAS (ID, CHAVE, DESCRICAO, ATIVA) values (:ID, :C, :D, 'S')"),
                {{QStringLiteral("ID"), id}, {QStringLiteral("C"), chave}, {QStringLiteral("D"), descricao}});
}

// The set's own rows of the table give way to the fixture's.
void bgd_Preparar()
{
    // A table's name cannot be a bound parameter, so it goes into the text of the statement; the
    // value compared with TABELA is bound.
    for (const char *tabela : {"UVE_DESCRICAO_TABELAS", "UVE_DICIONARIO_DADOS"})
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from %1 where TABELA = :T").arg(QString::fromLatin1(tabela)),
                    {{QStringLiteral("T"), bgd_Tabela}});
    // The range covers the three ids of bgd_Descritivas; an id outside it would keep its old rows.
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_TABELAS_DESCRITIVAS where ID between 9101 and 9103"), {});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_DESCRICAO_TABELAS (TABELA, DESCRICAO, CODIGO, COMPETENCIA) "
                               "values (:T, 'Dívidas', 1, '')"),
                {{QStringLiteral("T"), bgd_Tabela}});
    struct TCampo {
        const char *Nome;
        const char *Tipo;
        const char *Mascara;
    };
    // The same ten columns as bgd_Colunas. Only the date and the two amounts carry a mask; D029 is
    // numeric and coded at once, so its keys below are digits written as text.
    const TCampo campos[] = {{"D000", "N", ""},         {"D001", "C", ""}, {"D004", "C", ""},
                             {"D006", "D", "dd/mm/aaaa"}, {"D009", "N", "#,##0.00"}, {"D010", "N", "#,##0.00"},
                             {"D016", "C", ""},         {"D019", "C", ""}, {"D020", "C", ""},
                             {"D029", "N", ""}};
    for (const TCampo &campo : campos) {
        const QString nome = QString::fromLatin1(campo.Nome);
        // A column that is not in the hash gives 0, which marks it as not coded. D001 gives 9101,
        // so its row gets TIPO_DADO 1 and the association "9101"; D000 gives 0, so its row gets
        // TIPO_DADO 0 and no association.
        const int descritiva = bgd_Descritivas.value(nome);
        // The name is bound once and used twice, as the field's name and as its description.
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO, DESCRICAO_CAMPO, TIPO, TIPO_DADO, "
                                   "MASCARA, ASSOCIA_TABELA) values (:T, :N, :N, :TIPO, :TD, :M, :A)"),
                    {{QStringLiteral("T"), bgd_Tabela},
                     {QStringLiteral("N"), nome},
                     {QStringLiteral("TIPO"), QString::fromLatin1(campo.Tipo)},
                     {QStringLiteral("TD"), descritiva > 0 ? 1 : 0},
                     {QStringLiteral("M"), QString::fromLatin1(campo.Mascara)},
                     {QStringLiteral("A"), descritiva > 0 ? QString::number(descritiva) : QString()}});
    }
    bgd_Descritiva(9101, QStringLiteral("IPTU"), QStringLiteral("Imposto Predial e Territorial Urbano"));
    bgd_Descritiva(9101, QStringLiteral("PONF"), QStringLiteral("Taxas Diversas"));
    bgd_Descritiva(9102, QStringLiteral("S"), QStringLiteral("Em execução fiscal"));
    bgd_Descritiva(9102, QStringLiteral("N"), QStringLiteral("Sem execução fiscal"));
    bgd_Descritiva(9103, QStringLiteral("0"), QStringLiteral("Em Aberto"));
    bgd_Descritiva(9103, QStringLiteral("1"), QStringLiteral("Em Acordo"));
    bgd_Descritiva(9103, QStringLiteral("2"), QStringLiteral("Em Execução"));
}

// Builds the RTF template with one paragraph per column. Both places of %1 take the same name, so
// D004 becomes "D004: [[AvaliarCampo(D004)]]" followed by a paragraph mark; the last brace closes
// the group opened at the start of the text.
QString bgd_Modelo()
{
    QString corpo = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\f0 Notificação de débito\\par ");
    for (const QString &coluna : bgd_Colunas)
        corpo += QStringLiteral("%1: [[AvaliarCampo(%1)]]\\par ").arg(coluna);
    return corpo + QStringLiteral("}");
}

// The number of rows that both sides of the read must reach. They count in the outer lambda, so
// the function that it returns does not repeat the query.
int bgd_Dividas()
{
    return ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from KOLT_LDIVIDA"), {}).toInt();
}

// The print data set as the generator's selection opens it.
void bgd_AbrirImpressao(TConjuntoDados &dados)
{
    // An empty list stops the run here, because first() must not be called on one.
    const QList<TTabelaDocumento> tabelas = TabelasDocumento(AliasPadrao, Info.Modulo);
    if (tabelas.isEmpty())
        throw EKoltErro(QStringLiteral("a tabela dos documentos não foi listada"));
    const TSelecaoImpressao selecao = SelecaoImpressao(tabelas.first(), Info.Competencia, QString());
    dados.DefinirConexao(AliasPadrao);
    dados.DefinirSQL(selecao.Sql);
    for (auto p = selecao.Parametros.cbegin(); p != selecao.Parametros.cend(); ++p)
        dados.DefinirParametro(p.key(), p.value());
    dados.Abrir();
    dados.LerTodas();
}

// Walks the print data set and asks for the ten displayed values of every row. The set and the
// object of displayed values are built inside the returned function, so what they hold does not
// pass from one run to the next.
TLadoBench bgd_LeituraPrograma()
{
    return [] {
        const int esperadas = bgd_Dividas();
        return std::function<void()>([esperadas] {
            TConjuntoDados dados;
            bgd_AbrirImpressao(dados);
            TValoresExibidos valores(AliasPadrao);
            // Built once, before the loop: it refers to the data set and is asked again after each
            // move to another row.
            TRegistroConjunto registro(dados, valores, bgd_Tabela);
            int linhas = 0;
            qsizetype tamanho = 0;
            for (dados.Primeiro(); !dados.Fim(); dados.Proximo()) {
                ++linhas;
                for (const QString &coluna : bgd_Colunas)
                    tamanho += registro.ValorExibido(coluna).size();
            }
            // The summed length catches a read with the right number of rows whose texts are all
            // empty. An empty debt table fails here too, since its sum is zero.
            if (linhas != esperadas || tamanho == 0)
                throw EKoltErro(QStringLiteral("o programa leu %1 linhas de %2").arg(linhas).arg(esperadas));
        });
    };
}

TLadoBench bgd_LeituraNua()
{
    return [] {
        const int esperadas = bgd_Dividas();
        return std::function<void()>([esperadas] {
            // Descriptions by table id and then by key, filled once per run, so that the loop over
            // the debts sends no query per row.
            QHash<int, QHash<QString, QString>> descritivas;
            TConsulta descricoes(AliasPadrao);
            // Forward-only has to be set before the query is prepared and executed; it lets the
            // driver do without keeping rows for moving back.
            descricoes.Query().setForwardOnly(true);
            descricoes.Preparar(QStringLiteral("select CHAVE, DESCRICAO from UVE_TABELAS_DESCRITIVAS where ID = :ID"));
            // One prepared statement executed once per id. The hash gives the ids in no fixed
            // order, which does not matter because each fills its own entry.
            for (const int id : bgd_Descritivas) {
                descricoes.Vincular(QStringLiteral("ID"), id);
                descricoes.Executar();
                while (descricoes.Proximo())
                    descritivas[id].insert(descricoes.Valor(0).toString().trimmed(), descricoes.Valor(1).toString());
            }
            TConsulta consulta(AliasPadrao);
            consulta.Query().setForwardOnly(true);
            // The print data set holds every column of the row (a template
            // may name any): the bare side reads them all too, and looks up
            // the descriptions of the template's coded columns.
            consulta.Preparar(QStringLiteral("select * from KOLT_LDIVIDA A where (0=0)"));
            consulta.Executar();
            const QSqlRecord colunas = consulta.Query().record();
            // The positions are found by name once, before the loop, and then serve every row.
            QList<int> indices;
            for (const QString &coluna : bgd_Colunas)
                indices.append(colunas.indexOf(coluna));
            QList<QVariantList> linhas;
            while (consulta.Proximo()) {
                QVariantList linha;
                linha.reserve(colunas.count() + bgd_Colunas.size());
                for (int i = 0; i < colunas.count(); ++i)
                    linha.append(consulta.Valor(i));
                // Descriptions go after the row's own columns, so the positions in indices stay
                // valid. With "S" in D016, the id is 9102 and the text appended is "Em execução
                // fiscal"; a key without a description appends an empty text. The key is trimmed
                // here as it was when the hash was filled, so padding blanks do not spoil the
                // match.
                for (int i = 0; i < bgd_Colunas.size(); ++i) {
                    const int id = bgd_Descritivas.value(bgd_Colunas.at(i));
                    if (id > 0)
                        linha.append(descritivas.value(id).value(linha.at(indices.at(i)).toString().trimmed()));
                }
                linhas.append(linha);
            }
            if (linhas.size() != esperadas)
                throw EKoltErro(QStringLiteral("a leitura nua leu %1 linhas de %2").arg(linhas.size()).arg(esperadas));
        });
    };
}

// The clock starts before the data set is opened, so the documents per second include the reading
// of the debts and the preparation of the template, not the merge alone.
TLadoBench bgd_MesclagemPrograma()
{
    return [] {
        return std::function<void()>([] {
            QElapsedTimer relogio;
            relogio.start();
            TConjuntoDados dados;
            bgd_AbrirImpressao(dados);
            TValoresExibidos valores(AliasPadrao);
            TMathParser parser;
            TMesclagemDocumento mesclagem(parser);
            const QString preparado = mesclagem.PrepararModelo(bgd_Modelo());
            const QStringList documentos =
                DocumentosParaImpressao(preparado, mesclagem, dados, valores, bgd_Tabela, false);
            // The time is taken before the checks, which therefore stay out of it. A single
            // warning from the merge fails the run, even if documents came out.
            bgd_Mesclagem = {int(documentos.size()), relogio.nsecsElapsed()};
            if (documentos.isEmpty() || !mesclagem.Avisos().isEmpty())
                throw EKoltErro(QStringLiteral("a mesclagem falhou: %1").arg(mesclagem.Avisos().join(u' ')));
        });
    };
}

TLadoBench bgd_ExportacaoPrograma()
{
    return [] {
        // The folder is created once and shared by the runs of this side. A std::function must be
        // copyable and QTemporaryDir is not, hence the shared pointer; the folder is removed when
        // the last copy of the function goes.
        auto pasta = std::make_shared<QTemporaryDir>();
        return std::function<void()>([pasta] {
            QElapsedTimer relogio;
            relogio.start();
            TConjuntoDados dados;
            bgd_AbrirImpressao(dados);
            TValoresExibidos valores(AliasPadrao);
            TMathParser parser;
            TMesclagemDocumento mesclagem(parser);
            const QString preparado = mesclagem.PrepararModelo(bgd_Modelo());
            TPedidoExportacao pedido;
            pedido.Pasta = pasta->path();
            pedido.Nome = QStringLiteral("Notificação");
            pedido.Formato = TFormatoDocumento::Texto;
            pedido.Sufixo = TSufixoExportacao::Referencial;
            pedido.CampoChave = QStringLiteral("D000");
            const QStringList arquivos = ExportarDocumentos(preparado, mesclagem, dados, valores, bgd_Tabela, pedido);
            bgd_Exportacao = {int(arquivos.size()), relogio.nsecsElapsed()};
            // Looks on the disk for the last file of the list only, after the time was taken.
            if (arquivos.isEmpty() || !QFileInfo::exists(arquivos.last()))
                throw EKoltErro(QStringLiteral("a exportação não gravou os arquivos"));
        });
    };
}

// Prints the rate of the last run: 100,000 documents in 4,000,000,000 ns are 4 s, so 25,000 per
// second. A measure that was never filled prints nothing, which also avoids a division by zero.
void bgd_Relatar(const char *nome, const TMedidaDocumentos &medida)
{
    if (medida.Nanos > 0)
        std::printf("== última %s: %d documentos, %.0f documentos por segundo\n", nome, medida.Documentos,
                    medida.Documentos / (double(medida.Nanos) / 1e9));
}

} // namespace

int main(int argc, char **argv)
{
    // The documents are laid out as rich text: a GUI application, offscreen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform is chosen when the application object is constructed, so the variable has to be
    // set before this line.
    QGuiApplication app(argc, argv);
    // Registered before the comparison, whose runs ask for the module's document tables, and
    // removed after the reports.
    TFabrica<ITabelasDocumento>::Registrar([] { return std::make_unique<TTabelasBench>(); });
    TOpcoesGerador opcoes{0, bgd_Semente};
    // The merge and the export have an empty second side: they have no bare counterpart and are
    // timed alone.
    const int resultado = ExecutarComparacaoBench(
        argc, argv, opcoes, QStringLiteral("kolt_bench_gerador_documentos"),
        {{"leitura e valores exibidos do gerador de documentos", bgd_LeituraPrograma(), bgd_LeituraNua()},
         {"mesclagem dos documentos", bgd_MesclagemPrograma(), {}},
         {"exportação .txt dos documentos", bgd_ExportacaoPrograma(), {}}},
        bgd_Preparar);
    bgd_Relatar("mesclagem", bgd_Mesclagem);
    bgd_Relatar("exportação", bgd_Exportacao);
    TFabrica<ITabelasDocumento>::Remover();
    return resultado;
}
