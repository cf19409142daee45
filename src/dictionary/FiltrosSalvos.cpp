/*
 * Keeps users' saved filters in UVE_FILTRO_SQL: they are listed, written, deleted, copied between
 * users and carried in and out through XML packet files. IDCAMPO is a check value over a row's
 * texts and its owner, so a change of owner needs a new value, both in Gravar and in
 * CopiarParaUsuarios. An import goes through LerArquivo, then Aceito, which tests the row against
 * the owner named in the file, and only then Gravar for the new owner. A filter is identified by
 * its number and user together. The table must exist before the rest runs; PrepararTabela tries to
 * create it.
 */
#include "FiltrosSalvos.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "Criptografia.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "PacoteDados.h"

namespace {

// The columns fsal_Ler reads back by name, shared by the selects of Listar and CopiarParaUsuarios.
// A new column must also go into fsal_Ler and into the insert statements below, which spell out
// their own lists.
const QString fsal_Colunas = QStringLiteral(
    "REFERENCIAL, MODULO, USUARIO, TELA, NOME_FILTRO, LINHA_SQL, LINHA_STR, LINHA_APRES, IDCAMPO");

// The long text type depends on the database, so the dialect supplies it, and a single arg call
// fills all three %1 marks. The primary key is the pair REFERENCIAL, USUARIO: users 7 and 9 may
// each own a filter number 1.
QString fsal_Criacao()
{
    const QString texto = TDialeto::DaConexao(AliasPadrao).TipoTextoLongo();
    return QStringLiteral("CREATE TABLE UVE_FILTRO_SQL (REFERENCIAL INTEGER NOT NULL,MODULO CHAR(4),USUARIO INTEGER "
                          "NOT NULL,TELA CHAR(50),NOME_FILTRO CHAR(50),LINHA_SQL %1,LINHA_STR %1,LINHA_APRES %1,"
                          "IDCAMPO INTEGER NOT NULL,CONSTRAINT UVE_FILTRO_SQL_PK PRIMARY KEY(REFERENCIAL,USUARIO))")
        .arg(texto);
}

const QString fsal_Mover = QStringLiteral(
    "insert into uve_filtro_sql (REFERENCIAL,MODULO,USUARIO,TELA,NOME_FILTRO,LINHA_SQL,LINHA_STR,LINHA_APRES,"
    "IDCAMPO) select (select coalesce(max(referencial),0)+1 from uve_filtro_sql),MODULO,USUARIO,TELA,NOME_FILTRO,"
    "LINHA_SQL,LINHA_STR,LINHA_APRES,IDCAMPO from uve_filtros_sql where Modulo = :MODULO");
const QString fsal_ApagarAntigos = QStringLiteral("delete from uve_filtros_sql where modulo = :MODULO");

const QString fsal_Inserir = QStringLiteral(
    "insert into UVE_FILTRO_SQL (REFERENCIAL, MODULO, USUARIO, TELA, NOME_FILTRO, LINHA_SQL, LINHA_STR, "
    "LINHA_APRES, IDCAMPO) values (:REFERENCIAL, :MODULO, :USUARIO, :TELA, :NOME_FILTRO, :LINHA_SQL, :LINHA_STR, "
    ":LINHA_APRES, :IDCAMPO)");

// The server copies the stored texts itself; just the number, the owner and the check value are
// replaced. The casts give the parameters in the select list a type, as there is no column beside
// them to infer it from.
const QString fsal_Copiar = QStringLiteral(
    "insert into UVE_FILTRO_SQL (REFERENCIAL, MODULO, USUARIO, TELA, NOME_FILTRO, LINHA_SQL, LINHA_STR, "
    "LINHA_APRES, IDCAMPO) select cast(:ID_FILTRO as integer), MODULO, cast(:ID_USUARIO as integer), TELA, "
    "NOME_FILTRO, LINHA_SQL, LINHA_STR, LINHA_APRES, cast(:ID_CAMPO as integer) from UVE_FILTRO_SQL "
    "where REFERENCIAL = :REFERENCIAL and USUARIO = :USUARIO_LOGADO");

// The coalesce keeps users whose INTRUSO is null: null <> 'I' is not true in SQL, so a bare
// comparison would drop them.
const QString fsal_UsuariosParaCopia = QStringLiteral(
    "select distinct U.CODIGO_USUARIO as ID_USUARIO, U.NOME as USUARIO, U.NOME_COMPLETO as DS_USUARIO\n"
    "from UVE_USUARIOS U\n"
    "where coalesce(U.INTRUSO, ' ') <> 'I' and U.CODIGO_USUARIO <> :LOGADO\n"
    "  and (exists (select 1 from UVE_ACESSOS_USUARIO AU where AU.CODIGO = U.CODIGO_USUARIO and AU.MODULO = :MODULO)\n"
    "       or exists (select 1 from UVE_ACESSOS_GRUPO AG\n"
    "                  join UVE_COMPONENTES_GRUPO CG on CG.CODIGO_GRUPO = AG.CODIGO\n"
    "                  where CG.CODIGO_USUARIO = U.CODIGO_USUARIO and AG.MODULO = :MODULO))\n"
    "order by U.NOME");

// A statement of the preparation in its own transaction: a failed statement
// spoils a PostgreSQL transaction, and here a failure is expected (the older
// table is usually gone).
bool fsal_Tentar(const QString &sql, const QString &modulo)
{
    try {
        TTransacao transacao(AliasPadrao);
        TConsulta consulta(AliasPadrao);
        // A null modulo marks a statement without parameters, as the table creation is; an empty
        // but non-null text would still be bound. On an EKoltErro Confirmar is not reached and the
        // caller just gets false.
        if (modulo.isNull()) {
            consulta.ExecutarDireto(sql);
        } else {
            consulta.Preparar(sql);
            consulta.Vincular(QStringLiteral("MODULO"), modulo);
            consulta.Executar();
        }
        transacao.Confirmar();
        return true;
    } catch (const EKoltErro &) {
        return false;
    }
}

// The search is limited to the rows of this user, matching the primary key, so other users'
// numbers do not count.
int fsal_ProximoNumero(int usuario)
{
    return ProximoNumeroBuraco(AliasPadrao, QStringLiteral("UVE_FILTRO_SQL"), QStringLiteral("REFERENCIAL"),
                               QStringLiteral("USUARIO = %1").arg(usuario));
}

// Reads the current row, so Proximo must have returned true on the query before this is called.
TFiltroSalvo fsal_Ler(const TConsulta &consulta)
{
    TFiltroSalvo filtro;
    filtro.Referencial = consulta.Valor(QStringLiteral("REFERENCIAL")).toInt();
    filtro.Modulo = consulta.Valor(QStringLiteral("MODULO")).toString();
    filtro.Usuario = consulta.Valor(QStringLiteral("USUARIO")).toInt();
    filtro.Tela = consulta.Valor(QStringLiteral("TELA")).toString();
    filtro.NomeFiltro = consulta.Valor(QStringLiteral("NOME_FILTRO")).toString();
    filtro.LinhaSQL = consulta.Valor(QStringLiteral("LINHA_SQL")).toString();
    filtro.LinhaSTR = consulta.Valor(QStringLiteral("LINHA_STR")).toString();
    filtro.LinhaApres = consulta.Valor(QStringLiteral("LINHA_APRES")).toString();
    filtro.IdCampo = consulta.Valor(QStringLiteral("IDCAMPO")).toInt();
    return filtro;
}

} // namespace

// The order of the texts is part of the check value: changing it would make the values already
// stored or exported stop matching. The owner is a parameter, not the Usuario field, so that a
// copy's value can be worked out from the original. Referencial is left out, which lets a row take
// another number without a new value.
QStringList TFiltroSalvo::TextosCRC(int usuario) const
{
    return {Modulo, NomeFiltro, QString::number(usuario), Tela, LinhaSQL, LinhaSTR, LinhaApres};
}

namespace FiltrosSalvos {

void PrepararTabela(const QString &modulo)
{
    // A call that finds the table missing ends after trying to create it; the older rows are moved
    // by a call that finds the table there.
    if (!ExisteTabela(AliasPadrao, QStringLiteral("UVE_FILTRO_SQL"))) {
        fsal_Tentar(fsal_Criacao(), QString());
        return;
    }
    // The older rows are deleted only once the move has been confirmed; deleting after a failed
    // move would lose the module's filters.
    if (fsal_Tentar(fsal_Mover, modulo))
        fsal_Tentar(fsal_ApagarAntigos, modulo);
}

// All three conditions must match, and a window without saved filters gives an empty list.
// Ordering by number keeps the list stable from one call to the next.
QList<TFiltroSalvo> Listar(const QString &modulo, int usuario, const QString &tela)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select %1 from UVE_FILTRO_SQL where MODULO = :MODULO and USUARIO = :USUARIO "
                                     "and TELA = :TELA order by REFERENCIAL")
                          .arg(fsal_Colunas));
    consulta.Vincular(QStringLiteral("MODULO"), modulo);
    consulta.Vincular(QStringLiteral("USUARIO"), usuario);
    consulta.Vincular(QStringLiteral("TELA"), tela);
    consulta.Executar();
    QList<TFiltroSalvo> filtros;
    while (consulta.Proximo())
        filtros.append(fsal_Ler(consulta));
    return filtros;
}

int Gravar(TFiltroSalvo filtro)
{
    // The cut comes before the check value is worked out, so the value is computed over the same
    // name that is stored. A name of 60 characters is checked and written as its first 50. filtro
    // is a copy, so the caller's own object keeps its old number and check value.
    filtro.NomeFiltro = filtro.NomeFiltro.left(50);
    try {
        TTransacao transacao(AliasPadrao);
        // The number is taken inside the transaction that inserts the row, and overwrites whatever
        // number came in: Gravar adds a row and does not update one.
        filtro.Referencial = fsal_ProximoNumero(filtro.Usuario);
        filtro.IdCampo = GerarCRC(filtro.TextosCRC(filtro.Usuario));
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(fsal_Inserir);
        consulta.Vincular(QStringLiteral("REFERENCIAL"), filtro.Referencial);
        consulta.Vincular(QStringLiteral("MODULO"), filtro.Modulo);
        consulta.Vincular(QStringLiteral("USUARIO"), filtro.Usuario);
        consulta.Vincular(QStringLiteral("TELA"), filtro.Tela);
        consulta.Vincular(QStringLiteral("NOME_FILTRO"), filtro.NomeFiltro);
        consulta.Vincular(QStringLiteral("LINHA_SQL"), filtro.LinhaSQL);
        consulta.Vincular(QStringLiteral("LINHA_STR"), filtro.LinhaSTR);
        consulta.Vincular(QStringLiteral("LINHA_APRES"), filtro.LinhaApres);
        consulta.Vincular(QStringLiteral("IDCAMPO"), filtro.IdCampo);
        consulta.Executar();
        transacao.Confirmar();
    } catch (const EKoltErro &) {
        // The original error is replaced by this one message, so its details do not reach the
        // caller. Confirmar was not reached.
        throw EKoltErro(QStringLiteral("Erro ao gravar o Filtro."));
    }
    return filtro.Referencial;
}

// Needs both parts of the key, as the same number may belong to other users. A number this user
// does not have matches no row.
void Excluir(int referencial, int usuario)
{
    TTransacao transacao(AliasPadrao);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("delete from UVE_FILTRO_SQL where REFERENCIAL = :REFERENCIAL and USUARIO = :USUARIO"));
    consulta.Vincular(QStringLiteral("REFERENCIAL"), referencial);
    consulta.Vincular(QStringLiteral("USUARIO"), usuario);
    consulta.Executar();
    transacao.Confirmar();
}

void CopiarParaUsuarios(int referencial, int usuarioLogado, const QList<int> &usuarios)
{
    TTransacao transacao(AliasPadrao);
    TConsulta leitura(AliasPadrao);
    leitura.Preparar(QStringLiteral("select %1 from UVE_FILTRO_SQL where REFERENCIAL = :REFERENCIAL and USUARIO = :USUARIO")
                         .arg(fsal_Colunas));
    leitura.Vincular(QStringLiteral("REFERENCIAL"), referencial);
    leitura.Vincular(QStringLiteral("USUARIO"), usuarioLogado);
    leitura.Executar();
    // Also covers a filter that belongs to somebody else, because the select asks for the
    // logged-in user's rows. The check runs even when the list of users is empty.
    if (!leitura.Proximo())
        throw EKoltErro(QStringLiteral("Selecione um filtro para criar cópia para outro usuário!"));
    // The texts are read here only to compute the check values; the stored ones are copied by
    // fsal_Copiar.
    const TFiltroSalvo original = fsal_Ler(leitura);
    for (const int usuario : usuarios) {
        TConsulta copia(AliasPadrao);
        copia.Preparar(fsal_Copiar);
        copia.Vincular(QStringLiteral("ID_FILTRO"), fsal_ProximoNumero(usuario));
        copia.Vincular(QStringLiteral("ID_USUARIO"), usuario);
        // The owner is among the checked texts, so copies for users 7 and 9 need separate values;
        // keeping the original's IDCAMPO would not match the new owner.
        copia.Vincular(QStringLiteral("ID_CAMPO"), GerarCRC(original.TextosCRC(usuario)));
        copia.Vincular(QStringLiteral("REFERENCIAL"), referencial);
        copia.Vincular(QStringLiteral("USUARIO_LOGADO"), usuarioLogado);
        copia.Executar();
    }
    transacao.Confirmar();
}

void AbrirUsuariosParaCopia(TConjuntoDados &dados, const QString &modulo, int usuarioLogado)
{
    // The dataset belongs to the caller and may have been used before, so it is closed and its old
    // fields are removed before the new ones are set up. The parameters must be in place before
    // Abrir runs the query.
    dados.Fechar();
    dados.DefinirConexao(AliasPadrao);
    dados.DefinirSQL(fsal_UsuariosParaCopia);
    dados.RemoverCampos();
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ID_USUARIO"), QMetaType::Int, QStringLiteral("Código")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("USUARIO"), QMetaType::QString, QStringLiteral("Usuário"), true, 15, 15));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DS_USUARIO"), QMetaType::QString, QStringLiteral("Descrição"), true, 40, 40));
    dados.DefinirParametro(QStringLiteral("MODULO"), modulo);
    dados.DefinirParametro(QStringLiteral("LOGADO"), usuarioLogado);
    dados.Abrir();
}

// The ending is added without looking at the name: "vendas" gives "vendas.xml", and "vendas.xml"
// gives "vendas.xml.xml". Exportar returns this full name, which is the one to show or read back.
QString ArquivoExportacao(const QString &escolhido)
{
    return escolhido + QStringLiteral(".xml");
}

QString Exportar(const TFiltroSalvo &filtro, const QString &escolhido)
{
    using T = TCampoPacote::TTipo;
    TPacoteDados pacote;
    // USUARIO travels with the row because Aceito needs the original owner to recompute the check
    // value. Referencial is not exported, since Gravar picks a new number on import. The text
    // sizes follow the column widths in fsal_Criacao.
    pacote.Campos = {{QStringLiteral("MODULO"), T::Texto, 4, false},      {QStringLiteral("USUARIO"), T::Inteiro, 0, false},
                     {QStringLiteral("TELA"), T::Texto, 50, false},       {QStringLiteral("NOME_FILTRO"), T::Texto, 50, false},
                     {QStringLiteral("LINHA_SQL"), T::Memo, 0, false},    {QStringLiteral("LINHA_STR"), T::Memo, 0, false},
                     {QStringLiteral("LINHA_APRES"), T::Memo, 0, false},  {QStringLiteral("IDCAMPO"), T::Inteiro, 0, false}};
    pacote.Linhas.append({{QStringLiteral("MODULO"), filtro.Modulo},
                          {QStringLiteral("USUARIO"), QString::number(filtro.Usuario)},
                          {QStringLiteral("TELA"), filtro.Tela},
                          {QStringLiteral("NOME_FILTRO"), filtro.NomeFiltro},
                          {QStringLiteral("LINHA_SQL"), filtro.LinhaSQL},
                          {QStringLiteral("LINHA_STR"), filtro.LinhaSTR},
                          {QStringLiteral("LINHA_APRES"), filtro.LinhaApres},
                          {QStringLiteral("IDCAMPO"), QString::number(filtro.IdCampo)}});
    const QString arquivo = ArquivoExportacao(escolhido);
    pacote.GravarArquivo(arquivo);
    return arquivo;
}

QList<TFiltroSalvo> LerArquivo(const QString &caminho)
{
    TPacoteDados pacote;
    try {
        pacote = TPacoteDados::LerArquivo(caminho);
    } catch (const EErroConversao &) {
        // Only a conversion error gets this message; other exceptions pass through unchanged.
        throw EErroConversao(QStringLiteral("Arquivo de filtro em formato não suportado."));
    }
    QList<TFiltroSalvo> filtros;
    // A missing column gives an empty text, and a missing or non-numeric number gives 0, without
    // an error. Deciding whether such a row is usable is left to Aceito. Referencial stays 0.
    for (const QHash<QString, QString> &linha : pacote.Linhas) {
        TFiltroSalvo filtro;
        filtro.Modulo = linha.value(QStringLiteral("MODULO"));
        filtro.Usuario = linha.value(QStringLiteral("USUARIO")).toInt();
        filtro.Tela = linha.value(QStringLiteral("TELA"));
        filtro.NomeFiltro = linha.value(QStringLiteral("NOME_FILTRO"));
        filtro.LinhaSQL = linha.value(QStringLiteral("LINHA_SQL"));
        filtro.LinhaSTR = linha.value(QStringLiteral("LINHA_STR"));
        filtro.LinhaApres = linha.value(QStringLiteral("LINHA_APRES"));
        filtro.IdCampo = linha.value(QStringLiteral("IDCAMPO")).toInt();
        filtros.append(filtro);
    }
    return filtros;
}

bool Aceito(const TFiltroSalvo &filtro)
{
    // The check uses the owner stored in the row, so it must run before that owner is replaced.
    // Antigo also turns away an empty LinhaApres, which does not start with '<'.
    if (!ChecarCRC(filtro.TextosCRC(filtro.Usuario), filtro.IdCampo) || filtro.Antigo())
        return false;
    try {
        // The condition rows came in the file: bounded as its own rows.
        return !TPacoteDados::Ler(filtro.LinhaApres, TPacoteDados::TOrigem::Fora).Linhas.isEmpty();
    } catch (const EKoltErro &) {
        // A packet that fails to read with EKoltErro counts as a refused row, so Importar can go
        // on with the next one.
        return false;
    }
}

TResultadoImportacao Importar(const QString &caminho, int usuario)
{
    TResultadoImportacao resultado;
    for (TFiltroSalvo filtro : LerArquivo(caminho)) {
        if (!Aceito(filtro)) {
            ++resultado.Recusados;
            continue;
        }
        // Must come after Aceito: with the new owner in place, the check value from the file would
        // no longer fit.
        filtro.Usuario = usuario;
        // Gravar confirms each row by itself. If it throws, the import stops there, and the counts
        // are lost to the caller although earlier rows were already confirmed. With three rows and
        // one refused, the result is 2 Gravados and 1 Recusados.
        Gravar(filtro);
        ++resultado.Gravados;
    }
    return resultado;
}

} // namespace FiltrosSalvos
