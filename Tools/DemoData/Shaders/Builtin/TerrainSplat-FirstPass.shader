// The terrain's first four layers: the control map's four channels weigh the layer textures
// ("_Splat0" to "_Splat3", each tiled by its own scale and offset), lit per pixel by the main
// directional light and the ambient of the spherical harmonics. Further layers come from the
// add pass, four at a time, with their own control maps.
Shader "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass" {
	Properties {
		_Control ("Control (RGBA)", 2D) = "red" {}
		_Splat3 ("Layer 3 (A)", 2D) = "white" {}
		_Splat2 ("Layer 2 (B)", 2D) = "white" {}
		_Splat1 ("Layer 1 (G)", 2D) = "white" {}
		_Splat0 ("Layer 0 (R)", 2D) = "white" {}
	}
	SubShader {
		Tags { "SplatCount" = "4" "Queue" = "Geometry-100" "RenderType" = "Opaque" }
		Pass {
			Tags { "LightMode" = "ForwardBase" }
			Program "vp" {
				SubProgram "gles " {
					Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_Control_ST]
					Vector 1 [_Splat0_ST]
					Vector 2 [_Splat1_ST]
					Vector 3 [_Splat2_ST]
					Vector 4 [_Splat3_ST]
					Vector 5 [_WorldSpaceLightPos0]
					Vector 6 [_LightColor0]
"!!GLES
#define DIRECTIONAL 1
#define LIGHTMAP_OFF 1
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
varying mediump vec2 xlv_CONTROL;
varying mediump vec4 xlv_SPLAT01;
varying mediump vec4 xlv_SPLAT23;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_AMBIENT;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _Control_ST;
uniform highp vec4 _Splat0_ST;
uniform highp vec4 _Splat1_ST;
uniform highp vec4 _Splat2_ST;
uniform highp vec4 _Splat3_ST;
uniform highp vec4 orbel_SHAr;
uniform highp vec4 orbel_SHAg;
uniform highp vec4 orbel_SHAb;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  // The control map spans the terrain once; each layer repeats by its own tiling.
  highp vec2 uv = _glesMultiTexCoord0.xy;
  xlv_CONTROL = uv * _Control_ST.xy + _Control_ST.zw;
  xlv_SPLAT01 = vec4 (uv * _Splat0_ST.xy + _Splat0_ST.zw, uv * _Splat1_ST.xy + _Splat1_ST.zw);
  xlv_SPLAT23 = vec4 (uv * _Splat2_ST.xy + _Splat2_ST.zw, uv * _Splat3_ST.xy + _Splat3_ST.zw);
  highp vec3 n = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  xlv_NORMAL = n;
  highp vec4 n4 = vec4 (n, 1.0);
  xlv_AMBIENT = vec3 (dot (orbel_SHAr, n4), dot (orbel_SHAg, n4), dot (orbel_SHAb, n4));
}
#endif
#ifdef FRAGMENT
varying mediump vec2 xlv_CONTROL;
varying mediump vec4 xlv_SPLAT01;
varying mediump vec4 xlv_SPLAT23;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_AMBIENT;
uniform sampler2D _Control;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
void main ()
{
  // The four weights of the control map's channels blend the pass's four layers.
  lowp vec4 weights = texture2D (_Control, xlv_CONTROL);
  lowp vec3 albedo = weights.r * texture2D (_Splat0, xlv_SPLAT01.xy).rgb;
  albedo += weights.g * texture2D (_Splat1, xlv_SPLAT01.zw).rgb;
  albedo += weights.b * texture2D (_Splat2, xlv_SPLAT23.xy).rgb;
  albedo += weights.a * texture2D (_Splat3, xlv_SPLAT23.zw).rgb;
  highp float ndotl = max (0.0, dot (normalize (xlv_NORMAL), _WorldSpaceLightPos0.xyz));
  gl_FragColor = vec4 (albedo * (_LightColor0.rgb * ndotl + xlv_AMBIENT), 0.0);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_Control_ST]
					Vector 1 [_Splat0_ST]
					Vector 2 [_Splat1_ST]
					Vector 3 [_Splat2_ST]
					Vector 4 [_Splat3_ST]
					Vector 5 [_WorldSpaceLightPos0]
					Vector 6 [_LightColor0]
"!!GLES3
#version 300 es
#define DIRECTIONAL 1
#define LIGHTMAP_OFF 1
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
out mediump vec2 xlv_CONTROL;
out mediump vec4 xlv_SPLAT01;
out mediump vec4 xlv_SPLAT23;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_AMBIENT;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _Control_ST;
uniform highp vec4 _Splat0_ST;
uniform highp vec4 _Splat1_ST;
uniform highp vec4 _Splat2_ST;
uniform highp vec4 _Splat3_ST;
uniform highp vec4 orbel_SHAr;
uniform highp vec4 orbel_SHAg;
uniform highp vec4 orbel_SHAb;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  // The control map spans the terrain once; each layer repeats by its own tiling.
  highp vec2 uv = _glesMultiTexCoord0.xy;
  xlv_CONTROL = uv * _Control_ST.xy + _Control_ST.zw;
  xlv_SPLAT01 = vec4 (uv * _Splat0_ST.xy + _Splat0_ST.zw, uv * _Splat1_ST.xy + _Splat1_ST.zw);
  xlv_SPLAT23 = vec4 (uv * _Splat2_ST.xy + _Splat2_ST.zw, uv * _Splat3_ST.xy + _Splat3_ST.zw);
  highp vec3 n = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  xlv_NORMAL = n;
  highp vec4 n4 = vec4 (n, 1.0);
  xlv_AMBIENT = vec3 (dot (orbel_SHAr, n4), dot (orbel_SHAg, n4), dot (orbel_SHAb, n4));
}
#endif
#ifdef FRAGMENT
in mediump vec2 xlv_CONTROL;
in mediump vec4 xlv_SPLAT01;
in mediump vec4 xlv_SPLAT23;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_AMBIENT;
uniform sampler2D _Control;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
out mediump vec4 _glesFragColor;
void main ()
{
  // The four weights of the control map's channels blend the pass's four layers.
  lowp vec4 weights = texture (_Control, xlv_CONTROL);
  lowp vec3 albedo = weights.r * texture (_Splat0, xlv_SPLAT01.xy).rgb;
  albedo += weights.g * texture (_Splat1, xlv_SPLAT01.zw).rgb;
  albedo += weights.b * texture (_Splat2, xlv_SPLAT23.xy).rgb;
  albedo += weights.a * texture (_Splat3, xlv_SPLAT23.zw).rgb;
  highp float ndotl = max (0.0, dot (normalize (xlv_NORMAL), _WorldSpaceLightPos0.xyz));
  _glesFragColor = vec4 (albedo * (_LightColor0.rgb * ndotl + xlv_AMBIENT), 0.0);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" } SetTexture 0 [_Control] 2D SetTexture 1 [_Splat0] 2D SetTexture 2 [_Splat1] 2D SetTexture 3 [_Splat2] 2D SetTexture 4 [_Splat3] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" } SetTexture 0 [_Control] 2D SetTexture 1 [_Splat0] 2D SetTexture 2 [_Splat1] 2D SetTexture 3 [_Splat2] 2D SetTexture 4 [_Splat3] 2D "!!GLES3" }
			}
		}
	}
}
