// The reference for bench/canonical_vs_node.py: the SHA-256 of a JSON file's RFC 8785 canonical form,
// by the canonicalize package on Node (installed by the script beside this file's copy).
import { readFileSync } from 'node:fs';
import { createHash } from 'node:crypto';
import canonicalize from 'canonicalize';

const text = readFileSync(process.argv[2], 'utf8');
console.log(createHash('sha256').update(canonicalize(JSON.parse(text)), 'utf8').digest('hex'));
