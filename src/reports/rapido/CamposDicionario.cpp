/*
 * Reads the data dictionary that describes the fields of the user reports, and opens and formats
 * the resulting statements. Dictionary rows become field records, and complementary tables also
 * get an alias, a join and their own fields. Names and the competence pass through checks or
 * quoting before they enter SQL text. A finished statement is checked, prepared on trial and only
 * then opened; the display formats are set afterwards, because they depend on the opened result's
 * fields.
 */
#include "CamposDicionario.h"

#include "Banco.h"
#include "LeituraSomenteLeitura.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "ExecutorSQL.h"

namespace camdic {

QString Texto(const QVariant &valor)
{
    return TextoDoCampo(valor).trimmed();
}

} // namespace camdic

QList<TCampoDicionario> CamposDoDicionario(const QString &conexao, const QString &tabela)
{
    TConsulta c(conexao);
    c.Preparar(QStringLiteral(
        "select Nome_Campo, Descricao_Campo, Tipo_dado, Tipo, Tamanho, Decimais, Tabela_Externa, TE_Parametros, "
        "Mascara, Validacao, cast(Associa_Tabela as integer) as Associa_Tabela, Campo_Chave, Campo_Relacao "
        "from UVE_Dicionario_Dados where (upper(Tabela) = upper(:Tabela)) and (Apresentacao is not null) "
        "order by Nome_Campo"));
    c.Vincular(QStringLiteral("Tabela"), tabela);
    c.Executar();
    QList<TCampoDicionario> campos;
    while (c.Proximo()) {
        // The column numbers follow the order of the select list, so a column added in the middle
        // shifts every later one. Parametros and Validacao are the two texts kept untrimmed.
        TCampoDicionario campo;
        campo.Nome = camdic::Texto(c.Valor(0));
        campo.Descricao = camdic::Texto(c.Valor(1));
        campo.TipoDado = InteiroOuZero(c.Valor(2));
        campo.TipoCampo = camdic::Texto(c.Valor(3));
        campo.Tamanho = InteiroOuZero(c.Valor(4));
        campo.Decimais = InteiroOuZero(c.Valor(5));
        campo.TabelaExterna = camdic::Texto(c.Valor(6));
        campo.Parametros = TextoDoCampo(c.Valor(7));
        campo.Mascara = camdic::Texto(c.Valor(8));
        campo.Validacao = TextoDoCampo(c.Valor(9));
        campo.AssociaTabela = InteiroOuZero(c.Valor(10));
        campo.CampoChave = camdic::Texto(c.Valor(11));
        campo.CampoRelacao = camdic::Texto(c.Valor(12));
        // Types 0 and 16 both have zero in the low four bits. Type 16 gives PossuiVal true and
        // DadosRelativos false; type 17 gives the reverse.
        campo.PossuiVal = campo.TipoDado == 0 || campo.TipoDado == 16;
        campo.DadosRelativos = !campo.PossuiVal;
        campos.append(campo);
    }
    return campos;
}

// Tabela and Alias must be set before this call, since the join text is built from them at once.
// The conditions sit in the ON clause, so a register row without a current complementary row stays
// in the result with nulls. With alias DIC3 and link A.REFERENCIAL, the first condition is
// "A.REFERENCIAL = DIC3.REF_ORIGEM".
void TInfoSubDicionario::SetCampoLigacao(const QString &campo)
{
    CampoLigacao = campo;
    LeftJoin = QStringLiteral("LEFT JOIN ") + Tabela + u' ' + Alias + QStringLiteral(" ON ((") + CampoLigacao
        + QStringLiteral(" = ") + Alias + QStringLiteral(".REF_ORIGEM) AND (") + Alias
        + QStringLiteral(".ATIVO = 1) AND (") + Alias + QStringLiteral(".DT_ALTERACAO IS NULL) AND (") + Alias
        + QStringLiteral(".ID_USUARIO IS NULL))");
}

QList<TInfoSubDicionario> SubDicionarios(const QString &conexao, const QString &tabelaPai)
{
    TConsulta c(conexao);
    c.Preparar(QStringLiteral("select REFERENCIAL, TABELA, DESCRICAO from UVE_DICIONARIO_CADASTROS "
                              "where REFERENCIAL > 0 and upper(TABELA_PAI) = upper(:PAI) order by REFERENCIAL"));
    c.Vincular(QStringLiteral("PAI"), tabelaPai);
    c.Executar();
    QList<TInfoSubDicionario> lista;
    while (c.Proximo()) {
        TInfoSubDicionario info;
        info.Referencial = InteiroOuZero(c.Valor(0));
        info.Tabela = QStringLiteral("DIC_") + camdic::Texto(c.Valor(1));
        info.Descricao = camdic::Texto(c.Valor(2));
        info.Alias = QStringLiteral("DIC") + QString::number(info.Referencial);
        // This is the starting link; another call to SetCampoLigacao replaces it and rebuilds the
        // join.
        info.SetCampoLigacao(QStringLiteral("A.REFERENCIAL"));
        lista.append(info);
    }
    // Fields are read once the outer loop has gone through its rows, so the two queries do not
    // interleave. The lookup uses the name with its "DIC_" prefix.
    for (TInfoSubDicionario &info : lista)
        info.Campos = CamposDoDicionario(conexao, info.Tabela);
    return lista;
}

QString NomeDoDicionario(const QString &nome, const QString &campo)
{
    try {
        return NomeSQL(nome.trimmed());
    } catch (const ENomeSQLInvalido &) {
        // The same exception type is thrown again, so handlers for it still apply, but the message
        // now names the field and quotes the name untrimmed.
        throw ENomeSQLInvalido(
            QStringLiteral("O dicionário de dados do campo %1 traz um nome inválido: \"%2\".").arg(campo, nome));
    }
}

QString CompetenciaLiteral(const QString &competencia)
{
    return TextoLiteralSQL(competencia);
}

void AbrirRelatorio(TConjuntoDados &dados, const QString &conexao, const QString &sql, int linhasPorPagina)
{
    // Closing comes first, so a refusal by any check below leaves no earlier result open.
    dados.Fechar();
    TExecutorSQL::ConferirConsulta(sql, TDialeto::DaConexao(conexao));
    // The fields' expressions come from the dictionary and may read any
    // table: every table the statement reads must be granted to the user.
    ConferirTabelasLiberadas(conexao, sql);
    // The trial only prepares the statement and reads no rows; its query object is gone before the
    // data set opens. Only database errors become the refusal, other exceptions pass through.
    try {
        TConsulta prova(conexao);
        prova.Preparar(sql);
    } catch (const EBancoDados &) {
        throw ERecusa(QStringLiteral("Seleção de Campos"), QStringLiteral("Erro na seleção dos campos."));
    }
    dados.DefinirConexao(conexao);
    dados.DefinirSQL(sql);
    dados.DefinirLinhasPorPagina(linhasPorPagina);
    // Every row read at once is read in a read-only transaction too (the
    // pages that come later take their own).
    const TLeituraSomenteLeitura leitura(conexao);
    // The read-only guard must still be in scope here; it lasts until the function returns.
    dados.Abrir();
}

void FormatarResultadoRapido(TConjuntoDados &dados)
{
    // Formats are tied to field names, and types other than text and floating point keep their own
    // display. A text of 300 characters shows its first 250.
    for (const TCampo &campo : dados.Campos()) {
        if (campo.Tipo == QMetaType::QString)
            dados.DefinirExibicao(campo.Nome, QString(), [](const QVariant &valor) {
                return valor.toString().left(TamanhoTextoRapido);
            });
        else if (campo.Tipo == QMetaType::Double || campo.Tipo == QMetaType::Float)
            dados.DefinirExibicao(campo.Nome, QStringLiteral(",0.00"));
    }
}
