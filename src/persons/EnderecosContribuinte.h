#pragma once

#include <QString>
#include <QStringList>

// The texts of one address group of the taxpayer register, as typed.
struct TTextosEndereco
{
    QString Tipo, Logradouro, Numero, Bairro, Municipio, UF, CEP;

    // Every text is empty (trimmed).
    bool Vazio() const;
    // Every text is filled (trimmed).
    bool Completo() const;
};

// How the address page stands at save: 1 both groups empty, 3 the
// principal complete and the delivery complete or the same as the
// principal, 2 anything between.
int ClassificarEnderecos(const TTextosEndereco &principal, const TTextosEndereco &entrega, bool mesmoParaEntrega);

// The person has an address row (principal and entrega, when 0 or 1,
// narrow it to rows with that flag).
bool ExisteEnderecoPessoa(int idPessoa, int principal = -1, int entrega = -1);

// The municipality of the person register with that name and state (case
// ignored); 0 when none.
int IdMunicipioPorNome(const QString &municipio, const QString &uf);

// The index of the first description that starts with the street type a
// postal-code service gave (case ignored); -1 when none does, so that the
// clerk must choose one.
int IndiceTipoLogradouro(const QStringList &descricoes, const QString &tipoServico);
